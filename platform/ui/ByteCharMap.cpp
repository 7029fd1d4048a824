// SPDX-License-Identifier: MIT
#include "ByteCharMap.h"

#include "BigBuffers.h"

namespace {

ByteCharMap::Table makeWindows1251() {
    static constexpr char16_t upperHalf[64] = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
        0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
        0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
        0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
        0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    };
    ByteCharMap::Table table{};
    for (int byte = 0; byte < 0x80; ++byte)
        table[byte] = static_cast<char16_t>(byte);
    for (int byte = 0x80; byte < 0xC0; ++byte)
        table[byte] = upperHalf[byte - 0x80];
    for (int byte = 0xC0; byte < 0x100; ++byte)
        table[byte] = static_cast<char16_t>(0x0410 + byte - 0xC0);
    return table;
}

} // namespace

const ByteCharMap::Table& ByteCharMap::windows1251() {
    static const Table table = makeWindows1251();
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
