// SPDX-License-Identifier: MIT
#include "ui/FieldCharacters.h"

#include "core/Utf8.h"
#include "ui/DoubleByteCharacters.h"

namespace FieldUtf8 {

Character at(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    // ASCII needs no decoding.
    if (byte < 0x80)
        return {byte, 1};
    // No sequence is longer than four bytes, and substr stops at the end, so a cut sequence
    // decodes to length 0.
    const Utf8::Character c = Utf8::Decode(text.substr(pos, 4));
    // A well-formed U+EF80 (EE BE 80) is not taken whole. EE becomes U+EFEE here, and BE and 80
    // fail to decode later, giving U+EFBE and U+EF80.
    if (c.length == 0 || isStandIn(c.codePoint))
        return {standInOf(byte), 1};
    return {c.codePoint, c.length};
}

std::size_t startOf(std::string_view text, std::size_t pos) {
    // A byte that is not a continuation byte, or the end, is already a boundary.
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
        return pos;
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const auto byte = static_cast<unsigned char>(text[pos - back]);
        if ((byte & 0xC0) != 0x80)
            return at(text, pos - back).length > back ? pos - back : pos;
    }
    return pos;
}

} // namespace FieldUtf8

FieldUtf8::Character characterAt(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    if (encoding.kind() == FieldEncoding::Kind::DoubleByte)
        return encoding.doubleByte().at(text, pos);
    return FieldUtf8::at(text, pos);
}

std::size_t characterStart(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    switch (encoding.kind()) {
    // In a single-byte code page every position is a boundary.
    case FieldEncoding::Kind::SingleByte:
        return pos;
    case FieldEncoding::Kind::Utf8:
        return FieldUtf8::startOf(text, pos);
    case FieldEncoding::Kind::DoubleByte:
        return encoding.doubleByte().startOf(text, pos);
    }
    return pos;
}
