// SPDX-License-Identifier: MIT
#include "ui/textfield/model/Utf8Characters.h"

#include "core/text/Utf8.h"

namespace FieldUtf8 {

Character at(std::string_view text, std::size_t pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80)
        return {byte, 1};
    const Utf8::Character c = Utf8::Decode(text.substr(pos, 4));
    if (c.length == 0 || isStandIn(c.codePoint))
        return {standInOf(byte), 1};
    return {c.codePoint, c.length};
}

std::size_t startOf(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
        return pos;
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const auto byte = static_cast<unsigned char>(text[pos - back]);
        // The lead byte covers pos only if its character outruns the distance: in C3 A9, pos 1
        // returns 0.
        if ((byte & 0xC0) != 0x80)
            return at(text, pos - back).length > back ? pos - back : pos;
    }
    return pos;
}

} // namespace FieldUtf8
