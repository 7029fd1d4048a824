// SPDX-License-Identifier: MIT
#include "codecs/GatheredGroups.h"

#include <algorithm>
#include <stdexcept>

void TGatheredGroups::Add(std::size_t length, std::size_t textStart, std::size_t present) {
    // Lines are recorded in buffer order, so groupsStart only rises and TextOffset can
    // binary-search on it.
    m_lines.push_back({m_end, textStart, present});
    m_end += length;
}

void TGatheredGroups::MarkDecoded(std::size_t bytes) {
    m_decoded += bytes;
    // The decoded bytes are fewer than the group characters they came from, so the next groups go
    // right after them, and the old line records no longer apply.
    m_end = m_decoded;
    m_lines.clear();
}

std::size_t TGatheredGroups::TextOffset(std::size_t offset) const {
    const std::size_t at = m_decoded + offset;
    // upper_bound finds the first line that starts after at; the line before it holds at.
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), at,
                                        [](std::size_t value, const TLine& line) { return value < line.groupsStart; });
    if (after == m_lines.begin() || at >= m_end)
        throw std::logic_error("a place outside the gathered groups");
    const TLine& line = *(after - 1);
    const std::size_t inLine = at - line.groupsStart;
    // With groupsStart 0, textStart 10 and present 3, offset 2 gives 12, and a filled-in offset 5
    // gives 9, the length character.
    return inLine < line.present ? line.textStart + inLine : line.textStart - 1;
}
