// SPDX-License-Identifier: MIT
#pragma once

#include "core/AnsiCodePage.h"
#include "ui/FieldCharacters.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Qt's strings from the bytes of a text field and back: one character per byte through the code
// page's ByteCharacters(), or in UTF-8 one per character as FieldCharacters.h groups them, with
// stand-ins for the bytes that are not UTF-8. Either way bytes -> characters -> bytes gives the
// same bytes. Copies are cheap: code pages share their reverse table.
class ByteCharMap {
public:
    // Windows-1251, with 0x98 (undefined there) as U+0098.
    static const AnsiCodePage& windows1251();

    explicit ByteCharMap(const AnsiCodePage& codePage = windows1251()) : m_codePage(codePage) {}

    FieldEncoding encoding() const { return m_codePage.IsUtf8() ? FieldEncoding::Utf8 : FieldEncoding::SingleByte; }

    // The character of a byte in a single-byte code page.
    char16_t toChar(unsigned char byte) const { return m_codePage.ByteCharacters()[byte]; }
    // The byte of a UTF-16 code unit in a single-byte code page, or '?' when it cannot hold it.
    char toByte(char16_t unit) const;

    QString toUnicode(std::string_view bytes) const;
    // One byte per character; a character outside the code page (a surrogate pair counts as one
    // character) becomes '?'. In UTF-8 each character becomes its sequence, a stand-in its byte,
    // and an unpaired surrogate '?'.
    std::string fromUnicode(QStringView text) const;

    // Whether both give every byte the same character.
    bool operator==(const ByteCharMap& other) const {
        return encoding() == other.encoding() && m_codePage.ByteCharacters() == other.m_codePage.ByteCharacters();
    }

private:
    QString utf8ToUnicode(std::string_view bytes) const;
    std::string utf8FromUnicode(QStringView text) const;

    AnsiCodePage m_codePage;
};
