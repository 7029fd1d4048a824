// SPDX-License-Identifier: MIT
#include "ui/textfield/model/CharacterOffsets.h"

#include <algorithm>

namespace {

std::size_t unitsOf(char32_t codePoint) {
    // Code points past U+FFFF take a surrogate pair.
    return codePoint > 0xFFFF ? 2 : 1;
}

} // namespace

std::size_t CharacterOffsets::unitsIn(std::string_view text, std::size_t from, std::size_t to, FieldEncoding encoding) {
    to = std::min(to, text.size());
    std::size_t i = characterStart(text, from, encoding);
    // A character that straddles from is skipped, because it counts where it starts: with "é" as
    // C3 A9 at 0, unitsIn(text, 1, ...) goes on from 2.
    if (i < from)
        i += characterAt(text, i, encoding).length;
    std::size_t units = 0;
    while (i < to) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        const FieldUtf8::Character c = characterAt(text, i, encoding);
        units += unitsOf(c.codePoint);
        i += c.length;
    }
    return units;
}

std::size_t CharacterOffsets::blockStart(std::string_view text, std::size_t block, FieldEncoding encoding) {
    // Missing block starts are filled in order from the last one known, each one adding the units
    // of the block before it; asking for block 3 when only block 0 is known counts blocks 0, 1 and
    // 2 once.
    while (m_blockStarts.size() <= block) {
        const std::size_t previous = m_blockStarts.size() - 1;
        m_blockStarts.push_back(m_blockStarts.back() +
                                unitsIn(text, previous * blockSize, (previous + 1) * blockSize, encoding));
    }
    return m_blockStarts[block];
}

std::size_t CharacterOffsets::offsetOf(std::string_view text, std::size_t position, FieldEncoding encoding) {
    position = std::min(position, text.size());
    const std::size_t block = position / blockSize;
    return blockStart(text, block, encoding) + unitsIn(text, block * blockSize, position, encoding);
}

std::size_t CharacterOffsets::positionOf(std::string_view text, std::size_t offset, FieldEncoding encoding) {
    // The last block that starts at or before offset.
    std::size_t block = 0;
    const std::size_t lastBlock = text.size() / blockSize;
    while (block < lastBlock && blockStart(text, block + 1, encoding) <= offset)
        ++block;
    // Entry block is already filled, since the loop above called blockStart for every block up to
    // this one (block 0 is always there).
    std::size_t units = m_blockStarts[block];
    std::size_t i = characterStart(text, block * blockSize, encoding);
    if (i < block * blockSize)
        i += characterAt(text, i, encoding).length;
    while (i < text.size()) {
        const FieldUtf8::Character c = characterAt(text, i, encoding);
        units += unitsOf(c.codePoint);
        // Returns at the first character whose units pass offset, so an offset that lands on a low
        // surrogate gives the pair's start: with "😀" alone, offset 1 gives 0.
        if (units > offset)
            return i;
        i += c.length;
    }
    return text.size();
}

void CharacterOffsets::forgetFrom(std::size_t pos) {
    // A character that holds pos starts at most three bytes before it (one in a double-byte code
    // page); the counts of blocks that end before that stay.
    const std::size_t keep = (pos >= 3 ? (pos - 3) / blockSize : 0) + 1;
    if (m_blockStarts.size() > keep)
        m_blockStarts.resize(keep);
}
