// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <string>
#include <string_view>
#include <vector>

// One character per byte of a single-byte ANSI code page, and back. Every byte keeps its own
// character, so bytes -> characters -> bytes gives the same bytes.
class ByteCharMap {
public:
    using Table = std::array<char16_t, 256>;

    // Windows-1251, with 0x98 (undefined there) as U+0098.
    static const Table& windows1251();

    explicit ByteCharMap(const Table& table = windows1251());

    const Table& table() const { return m_table; }
    char16_t toChar(unsigned char byte) const { return m_table[byte]; }
    // The byte of a UTF-16 code unit, or '?' when the code page cannot hold it.
    char toByte(char16_t unit) const;

    QString toUnicode(std::string_view bytes) const { return toUnicode(m_table, bytes); }
    static QString toUnicode(const Table& table, std::string_view bytes);
    // One byte per character; a character outside the code page (a surrogate pair counts as one
    // character) becomes '?'.
    std::string fromUnicode(QStringView text) const;

private:
    Table m_table;
    // Byte of each UTF-16 code unit, or -1.
    std::vector<short> m_reverse;
};
