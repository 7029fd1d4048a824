// SPDX-License-Identifier: MIT
#include "ui/textfield/model/FieldCharacters.h"

#include "ui/textfield/model/DoubleByteCharacters.h"

FieldUtf8::Character characterAt(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    // Every kind other than DoubleByte, SingleByte included, is read as UTF-8.
    if (encoding.kind() == FieldEncoding::Kind::DoubleByte)
        return encoding.doubleByte().at(text, pos);
    return FieldUtf8::at(text, pos);
}

std::size_t characterStart(std::string_view text, std::size_t pos, FieldEncoding encoding) {
    switch (encoding.kind()) {
    case FieldEncoding::Kind::SingleByte:
        // In a single-byte page every position is a boundary.
        return pos;
    case FieldEncoding::Kind::Utf8:
        return FieldUtf8::startOf(text, pos);
    case FieldEncoding::Kind::DoubleByte:
        return encoding.doubleByte().startOf(text, pos);
    }
    // Reached only with a value outside the enum; it gives the function a return on every path.
    return pos;
}
