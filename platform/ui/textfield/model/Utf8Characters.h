// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// The characters of a text field's UTF-8 bytes. A well-formed sequence is one character, and every
// other byte (a lone continuation byte, a cut sequence, an overlong form, an encoded surrogate, C0,
// C1, F5-FF) is one of its own: a stand-in, the private-use character U+EF00 + byte, which reads
// back as that byte. Well-formed sequences of U+EF80..U+EFFF themselves are taken as three
// stand-ins, so that every byte string survives bytes -> characters -> bytes. The double-byte code
// pages use the same stand-ins.
//
// A position is a character boundary unless a well-formed sequence that starts up to three bytes
// before it covers it: sequences never overlap, so reading from the start of the text and asking
// about one place agree, and no index is needed.
namespace FieldUtf8 {

constexpr char32_t standInFirst = 0xEF80;
constexpr char32_t standInLast = 0xEFFF;
constexpr char32_t standInOf(unsigned char byte) {
    return 0xEF00 + byte;
}
constexpr bool isStandIn(char32_t codePoint) {
    return codePoint >= standInFirst && codePoint <= standInLast;
}

struct Character {
    char32_t codePoint;
    std::size_t length;
};
// The character that starts at pos. Precondition: pos < text.size().
Character at(std::string_view text, std::size_t pos);
// The start of the character that holds the byte at pos (pos itself at a boundary or the end).
std::size_t startOf(std::string_view text, std::size_t pos);

} // namespace FieldUtf8
