// SPDX-License-Identifier: MIT
#include "ui/ByteCharMap.h"

#include "core/AnsiCodePage.h"
#include "ui/BigBuffers.h"

const ByteCharMap::Table& ByteCharMap::windows1251() {
    static const Table table = *AnsiCodePage::Windows1251().SingleByteTable();
    return table;
}

ByteCharMap::ByteCharMap(const Table& table) : m_table(table), m_reverse(0x10000, -1) {
    // Walk down so that, should a table give two bytes one character, the lower byte wins.
    for (int byte = 255; byte >= 0; --byte)
        m_reverse[m_table[byte]] = static_cast<short>(byte);
}

char ByteCharMap::toByte(char16_t unit) const {
    const short byte = m_reverse[unit];
    return byte < 0 ? '?' : static_cast<char>(byte);
}

QString ByteCharMap::toUnicode(const Table& table, std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.data(), bytes.size() * sizeof(QChar));
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(table[static_cast<unsigned char>(byte)]);
    return text;
}

std::string ByteCharMap::fromUnicode(QStringView text) const {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    adviseHugePages(bytes.data(), bytes.capacity());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes.push_back('?');
            ++i;
            continue;
        }
        bytes.push_back(toByte(unit));
    }
    return bytes;
}
