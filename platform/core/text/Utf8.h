// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {

// A well-formed character at the start of bytes: its code point and its length (1 to 4), or a
// length of 0 where bytes start with no whole character (a lone continuation byte, a cut
// sequence, an overlong form, an encoded surrogate, a byte F5-FF, or no byte at all).
struct Character {
    char32_t codePoint = 0;
    std::size_t length = 0;
};
Character Decode(std::string_view bytes);

// Appends the character's bytes. Precondition: a code point of Unicode that is no surrogate.
void Append(std::string& out, char32_t codePoint);

} // namespace Utf8
