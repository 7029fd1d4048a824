// SPDX-License-Identifier: MIT
#pragma once

#include "core/AnsiCodePage.h"

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// Qt's strings from the bytes of a text field and back, one character per byte through the code
// page's ByteCharacters(). Every byte keeps its own character, so bytes -> characters -> bytes
// gives the same bytes. Copies are cheap: code pages share their reverse table.
class ByteCharMap {
public:
    // Windows-1251, with 0x98 (undefined there) as U+0098.
    static const AnsiCodePage& windows1251();

    explicit ByteCharMap(const AnsiCodePage& codePage = windows1251()) : m_codePage(codePage) {}

    char16_t toChar(unsigned char byte) const { return m_codePage.ByteCharacters()[byte]; }
    // The byte of a UTF-16 code unit, or '?' when the code page cannot hold it.
    char toByte(char16_t unit) const;

    QString toUnicode(std::string_view bytes) const;
    // One byte per character; a character outside the code page (a surrogate pair counts as one
    // character) becomes '?'.
    std::string fromUnicode(QStringView text) const;

    // Whether both give every byte the same character.
    bool operator==(const ByteCharMap& other) const {
        return m_codePage.ByteCharacters() == other.m_codePage.ByteCharacters();
    }

private:
    AnsiCodePage m_codePage;
};
