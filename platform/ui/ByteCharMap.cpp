// SPDX-License-Identifier: MIT
#include "ui/ByteCharMap.h"

#include "ui/BigBuffers.h"

const AnsiCodePage& ByteCharMap::windows1251() {
    // Built on the first call and shared by every map that takes the default.
    static const AnsiCodePage page = AnsiCodePage::Windows1251();
    return page;
}

char ByteCharMap::toByte(char16_t unit) const {
    const int byte = m_codePage.ByteOfCharacter(unit);
    // A negative result means the page has no byte for this unit.
    return byte < 0 ? '?' : static_cast<char>(byte);
}

QString ByteCharMap::toUnicode(std::string_view bytes) const {
    const auto& chars = m_codePage.ByteCharacters();
    // Uninitialized skips zero-filling, since the loop writes every one of the bytes.size()
    // characters.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.data(), bytes.size() * sizeof(QChar));
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(chars[static_cast<unsigned char>(byte)]);
    return text;
}

std::string ByteCharMap::fromUnicode(QStringView text) const {
    std::string bytes;
    // One byte per code unit is an upper bound: a surrogate pair gives just one byte.
    bytes.reserve(static_cast<std::size_t>(text.size()));
    adviseHugePages(bytes.data(), bytes.capacity());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        // A pair becomes a single '?' and its low half is skipped, so "a😀" gives "a?". A lone
        // surrogate goes through toByte.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes.push_back('?');
            ++i;
            continue;
        }
        bytes.push_back(toByte(unit));
    }
    return bytes;
}
