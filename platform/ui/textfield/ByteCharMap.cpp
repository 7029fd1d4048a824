// SPDX-License-Identifier: MIT
#include "ui/textfield/ByteCharMap.h"

#include "core/BigBuffers.h"
#include "core/text/Utf8.h"

// Built on the first call and then shared by every map that takes the default argument; a
// function-local static is initialised once, even with several threads.
const AnsiCodePage& ByteCharMap::windows1251() {
    static const AnsiCodePage page = AnsiCodePage::Windows1251();
    return page;
}

// Only code pages with lead bytes get a DoubleByteCharacters, and encoding(), fromUnicode() and
// operator== all test whether it is present to choose the double-byte path.
ByteCharMap::ByteCharMap(const AnsiCodePage& codePage) : m_codePage(codePage) {
    if (codePage.HasLeadBytes())
        m_doubleByte.emplace(codePage);
}

// The returned encoding points into this map's m_doubleByte, so it may be used only while this map
// lives and stays where it is.
FieldEncoding ByteCharMap::encoding() const {
    if (m_doubleByte)
        return FieldEncoding(*m_doubleByte);
    return m_codePage.IsUtf8() ? FieldEncoding::Utf8 : FieldEncoding::SingleByte;
}

// Only kind() is compared, because two maps' encodings point to different DoubleByteCharacters
// objects and would never compare equal whole.
bool ByteCharMap::operator==(const ByteCharMap& other) const {
    // Double-byte code pages may give single bytes alike and still differ in their pairs.
    return encoding().kind() == other.encoding().kind() &&
           m_codePage.ByteCharacters() == other.m_codePage.ByteCharacters() &&
           (!m_doubleByte || m_codePage.Name() == other.m_codePage.Name());
}

char ByteCharMap::toByte(char16_t unit) const {
    const int byte = m_codePage.ByteOfCharacter(unit);
    // ByteOfCharacter gives a negative value when the code page has no byte for the unit.
    return byte < 0 ? '?' : static_cast<char>(byte);
}

QString ByteCharMap::toUnicode(std::string_view bytes) const {
    // In UTF-8 and double-byte pages the bytes are read character by character; otherwise each
    // byte looks up the 256-entry table, so the text has exactly one unit per byte.
    if (encoding().isMultiByte())
        return multiByteToUnicode(bytes);
    const auto& chars = m_codePage.ByteCharacters();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.data(), bytes.size() * sizeof(QChar));
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(chars[static_cast<unsigned char>(byte)]);
    return text;
}

std::string ByteCharMap::fromUnicode(QStringView text) const {
    // m_doubleByte is tested first because a double-byte encoding is neither Utf8 nor SingleByte.
    if (m_doubleByte)
        return doubleByteFromUnicode(text);
    if (encoding() == FieldEncoding::Utf8)
        return utf8FromUnicode(text);
    // The single-byte path writes one byte per UTF-16 unit, except that a valid surrogate pair
    // gives one '?' (U+1F600, D83D DE00, gives one byte); an unpaired surrogate goes through
    // toByte.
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

QString ByteCharMap::multiByteToUnicode(std::string_view bytes) const {
    // Never more UTF-16 units than bytes: a character of one unit takes at least one byte, one of
    // two units four bytes (double-byte code pages have none of two units).
    const FieldEncoding encoding = this->encoding();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.data(), bytes.size() * sizeof(QChar));
    QChar* const begin = text.data();
    QChar* out = begin;
    for (std::size_t i = 0; i < bytes.size();) {
        // A byte below 0x80 is always a character on its own in both UTF-8 and these double-byte
        // pages, so characterAt is skipped.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            *out++ = QChar(static_cast<char16_t>(bytes[i++]));
            continue;
        }
        const FieldUtf8::Character c = characterAt(bytes, i, encoding);
        i += c.length;
        if (QChar::requiresSurrogates(c.codePoint)) {
            *out++ = QChar(QChar::highSurrogate(c.codePoint));
            *out++ = QChar(QChar::lowSurrogate(c.codePoint));
        } else {
            *out++ = QChar(static_cast<char16_t>(c.codePoint));
        }
    }
    // Drops the slots not written, since multi-byte characters need fewer units than bytes.
    text.truncate(out - begin);
    return text;
}

std::string ByteCharMap::utf8FromUnicode(QStringView text) const {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes.push_back(static_cast<char>(unit));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            // Joins the pair into one code point: D83D DE00 gives U+1F600, which Utf8::Append
            // writes as four bytes.
            Utf8::Append(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            bytes.push_back('?');
        } else if (FieldUtf8::isStandIn(unit)) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
        } else {
            Utf8::Append(bytes, unit);
        }
    }
    return bytes;
}

std::string ByteCharMap::doubleByteFromUnicode(QStringView text) const {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        // Surrogates are handled here because appendBytesOf takes only units that are not
        // surrogates.
        if (QChar::isSurrogate(unit)) {
            // A character beyond the basic plane is one "?", not two.
            if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i;
            bytes.push_back('?');
            continue;
        }
        m_doubleByte->appendBytesOf(bytes, unit);
    }
    return bytes;
}
