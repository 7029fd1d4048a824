// SPDX-License-Identifier: MIT
#pragma once

#include "ui/textfield/model/Utf8Characters.h"

#include <cstddef>
#include <string_view>

// How the bytes of a text field group into characters. In a single-byte code page every byte is
// one; in UTF-8 a well-formed sequence is one (Utf8Characters.h); in a double-byte code page a lead
// byte and its trail byte are one (DoubleByteCharacters.h). Every byte that makes no character is
// one of its own, a stand-in that reads back as that byte.
class DoubleByteCharacters;

class FieldEncoding {
public:
    enum class Kind { SingleByte, Utf8, DoubleByte };
    static const FieldEncoding SingleByte;
    static const FieldEncoding Utf8;

    constexpr explicit FieldEncoding(Kind kind) : m_kind(kind) {}
    // The characters of one field's text in a double-byte code page; they must outlive the encoding.
    explicit FieldEncoding(const DoubleByteCharacters& characters)
        : m_kind(Kind::DoubleByte), m_doubleByte(&characters) {}

    Kind kind() const { return m_kind; }
    // Whether characters past ASCII take more than one byte (and stand-ins show for broken ones).
    bool isMultiByte() const { return m_kind != Kind::SingleByte; }
    // For Kind::DoubleByte only.
    const DoubleByteCharacters& doubleByte() const { return *m_doubleByte; }

    bool operator==(const FieldEncoding& other) const = default;

private:
    Kind m_kind;
    const DoubleByteCharacters* m_doubleByte = nullptr;
};
inline constexpr FieldEncoding FieldEncoding::SingleByte{FieldEncoding::Kind::SingleByte};
inline constexpr FieldEncoding FieldEncoding::Utf8{FieldEncoding::Kind::Utf8};

// In UTF-8 or a double-byte code page, the character that starts at pos: its code point (a
// stand-in for a byte without one) and length. Precondition: pos < text.size().
FieldUtf8::Character characterAt(std::string_view text, std::size_t pos, FieldEncoding encoding);

// The length in bytes of the character that starts at pos. Precondition: pos < text.size().
inline std::size_t characterLength(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    if (!encoding.isMultiByte() || static_cast<unsigned char>(text[pos]) < 0x80)
        return 1;
    return characterAt(text, pos, encoding).length;
}

// pos moved back to the start of the character it falls in.
std::size_t characterStart(std::string_view text, std::size_t pos, FieldEncoding encoding);
