// SPDX-License-Identifier: MIT
#pragma once

#include "core/text/AnsiCodePage.h"
#include "ui/textfield/model/DoubleByteCharacters.h"
#include "ui/textfield/model/FieldCharacters.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// Qt's strings from the bytes of a text field and back: one character per byte through the code
// page's ByteCharacters(), or in UTF-8 and double-byte code pages one per character as
// FieldCharacters.h groups them, with stand-ins for the bytes that make no character. Either way
// bytes -> characters -> bytes gives the same bytes. Copies are cheap: code pages share their
// tables. In a double-byte code page the map also keeps where the characters of one field's text
// start (DoubleByteCharacters): the field tells it of every change through forgetFrom().
class ByteCharMap {
public:
    // Windows-1251, with 0x98 (undefined there) as U+0098.
    static const AnsiCodePage& windows1251();

    explicit ByteCharMap(const AnsiCodePage& codePage = windows1251());

    // Refers to this map's own character starts in a double-byte code page.
    FieldEncoding encoding() const;
    // The field's text changed from pos on.
    void forgetFrom(std::size_t pos) {
        if (m_doubleByte)
            m_doubleByte->forgetFrom(pos);
    }

    // The character of a byte in a single-byte code page.
    char16_t toChar(unsigned char byte) const { return m_codePage.ByteCharacters()[byte]; }
    // The byte of a UTF-16 code unit in a single-byte code page, or '?' when it cannot hold it.
    char toByte(char16_t unit) const;

    QString toUnicode(std::string_view bytes) const;
    // One byte per character; a character outside the code page (a surrogate pair counts as one
    // character) becomes '?'. In UTF-8 each character becomes its sequence, a stand-in its byte,
    // and an unpaired surrogate '?'; in a double-byte code page each character its byte or pair.
    std::string fromUnicode(QStringView text) const;

    // Whether both give every byte the same character.
    bool operator==(const ByteCharMap& other) const;

private:
    QString multiByteToUnicode(std::string_view bytes) const;
    std::string utf8FromUnicode(QStringView text) const;
    std::string doubleByteFromUnicode(QStringView text) const;

    AnsiCodePage m_codePage;
    std::optional<DoubleByteCharacters> m_doubleByte;
};
