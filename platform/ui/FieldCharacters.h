// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// How the bytes of a text field group into characters. In a single-byte code page every byte is
// one. In UTF-8 a well-formed sequence is one, and every other byte (a lone continuation byte, a
// cut sequence, an overlong form, an encoded surrogate, C0, C1, F5-FF) is one of its own: a
// stand-in, the private-use character U+EF00 + byte, which reads back as that byte. Well-formed
// sequences of U+EF80..U+EFFF themselves are taken as three stand-ins, so that every byte string
// survives bytes -> characters -> bytes.
//
// A position is a character boundary unless a well-formed sequence that starts up to three bytes
// before it covers it: sequences never overlap, so reading from the start of the text and asking
// about one place agree, and no index is needed.
enum class FieldEncoding { SingleByte, Utf8 };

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

// The length in bytes of the character that starts at pos. Precondition: pos < text.size().
inline std::size_t characterLength(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    if (encoding == FieldEncoding::SingleByte || static_cast<unsigned char>(text[pos]) < 0x80)
        return 1;
    return FieldUtf8::at(text, pos).length;
}

// pos moved back to the start of the character it falls in.
inline std::size_t characterStart(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    return encoding == FieldEncoding::SingleByte ? pos : FieldUtf8::startOf(text, pos);
}
