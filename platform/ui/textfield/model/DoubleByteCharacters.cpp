// SPDX-License-Identifier: MIT
#include "ui/textfield/model/DoubleByteCharacters.h"

#include <algorithm>

DoubleByteCharacters::DoubleByteCharacters(const AnsiCodePage& codePage) : m_codePage(codePage) {
    const auto& chars = codePage.ByteCharacters();
    for (int byte = 0; byte < 256; ++byte) {
        const auto value = static_cast<unsigned char>(byte);
        // Bytes below 0x80 are never lead bytes, so ASCII always stands alone.
        m_leadBytes[value] = byte >= 0x80 && codePage.IsLeadByte(value);
        // Above ASCII a byte has a character of its own where ByteCharacters() gives it another
        // than the Latin-1 one of its value.
        const bool own =
            byte < 0x80 || (!m_leadBytes[value] && chars[value] != byte && !FieldUtf8::isStandIn(chars[value]));
        m_singles[value] = own ? chars[value] : FieldUtf8::standInOf(value);
    }
}

// Tries the cheapest way first: the boundaries of the last reading, then a short scan back over
// lead bytes, then the block's stored first boundary.
std::size_t DoubleByteCharacters::startOf(std::string_view text, std::size_t pos) const {
    if (pos == 0 || pos >= text.size())
        return pos;
    if (!m_recent.empty() && m_recent.front() <= pos && pos < m_recent.back())
        return *(std::upper_bound(m_recent.begin(), m_recent.end(), pos) - 1);
    const std::size_t nearest = pos > nearScan ? pos - nearScan : 0;
    std::size_t from = pos;
    // Steps back over lead bytes; the byte before them is not a lead byte, so it ends a character
    // and from is a boundary.
    while (from > nearest && m_leadBytes[static_cast<unsigned char>(text[from - 1])])
        --from;
    // The scan reached its limit without finding a non-lead byte; when that limit is 0 the text's
    // start is already a boundary.
    if (from == nearest && from > 0) {
        from = blockBoundary(text, pos / blockSize);
        // The block starts in the middle of a pair, and pos is that block's first byte.
        if (from > pos)
            return pos - 1;
    }
    return readTo(text, from, pos);
}

// Stores every boundary from `from` to the end of pos's character, so the next startOf in this
// stretch needs only a binary search.
std::size_t DoubleByteCharacters::readTo(std::string_view text, std::size_t from, std::size_t pos) const {
    m_recent.clear();
    std::size_t i = from;
    for (;;) {
        m_recent.push_back(i);
        const std::size_t next = i + at(text, i).length;
        if (next > pos) {
            m_recent.push_back(next);
            return i;
        }
        i = next;
    }
}

std::size_t DoubleByteCharacters::blockBoundary(std::string_view text, std::size_t block) const {
    while (m_blockSkips.size() <= block) {
        const std::size_t previous = m_blockSkips.size() - 1;
        const std::size_t end = (previous + 1) * blockSize;
        std::size_t i = previous * blockSize + m_blockSkips.back();
        while (i < end)
            i += at(text, i).length;
        // A character has at most two bytes, so the overshoot past the block's end is 0 or 1 and
        // fits in uint8_t.
        m_blockSkips.push_back(static_cast<std::uint8_t>(i - end));
    }
    return block * blockSize + m_blockSkips[block];
}

void DoubleByteCharacters::forgetFrom(std::size_t pos) {
    // Stored boundaries may lie past pos, so all of them are dropped.
    m_recent.clear();
    // Where a block's first boundary lies depends only on the bytes before the block.
    const std::size_t keep = pos / blockSize + 1;
    if (m_blockSkips.size() > keep)
        m_blockSkips.resize(keep);
}

void DoubleByteCharacters::appendBytesOf(std::string& bytes, char16_t unit) const {
    if (unit < 0x80) {
        bytes.push_back(static_cast<char>(unit));
        return;
    }
    if (FieldUtf8::isStandIn(unit)) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        return;
    }
    const int byte = m_codePage.ByteOfCharacter(unit);
    if (byte >= 0 && m_singles[static_cast<unsigned char>(byte)] == unit) {
        bytes.push_back(static_cast<char>(byte));
        return;
    }
    const int pair = m_codePage.PairOfCharacter(unit);
    if (pair < 0) {
        bytes.push_back('?');
        return;
    }
    // The pair's high byte is written first as the lead byte, then the low byte as the trail.
    bytes.push_back(static_cast<char>(pair >> 8));
    bytes.push_back(static_cast<char>(pair & 0xFF));
}
