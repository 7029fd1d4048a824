// SPDX-License-Identifier: MIT
#include "codecs/streaming/SourceMap.h"

#include <algorithm>
#include <stdexcept>

void TSourceMap::Add(std::size_t index, const TTextPosition& position) {
    // A run added where the last one starts means the last one took no bytes, so its position is
    // replaced: two blocks at index 5 leave one run at 5.
    if (!m_runs.empty() && m_runs.back().index == index) // an empty run ends there
        m_runs.back().position = position;
    else
        m_runs.push_back({index, position});
}

TTextPosition TSourceMap::PositionAt(std::string_view text, std::size_t index) const {
    // The index may equal the size, for the place just after the last byte.
    if (index > text.size())
        throw std::out_of_range("a place past the end of a decoder's text");
    const auto run = RunAt(index);
    // Lines are counted only here, from the run's start up to index.
    return Advanced(run->position, text.substr(run->index, index - run->index));
}

void TSourceMap::DropFront(std::string_view text, std::size_t count) {
    // The run that holds count is moved on to start at count, the runs before it are erased, and
    // the rest shift down: runs at 0 and 10 with 4 dropped become runs at 0 (advanced over 4
    // bytes) and 6.
    const auto first = m_runs.begin() + (RunAt(count) - m_runs.cbegin());
    first->position = Advanced(first->position, text.substr(first->index, count - first->index));
    first->index = count;
    m_runs.erase(m_runs.begin(), first);
    for (TRun& run : m_runs)
        run.index -= count;
}

TSourceMap TSourceMap::OfSubsequence(std::string_view text, std::string_view kept) const {
    TSourceMap map;
    if (kept.empty())
        return map;
    auto run = m_runs.cbegin(); // the run of text that holds at
    TTextPosition position = run->position;
    std::size_t at = 0;   // where position stands in text
    std::size_t next = 0; // the first byte of text after the last one taken
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const std::size_t found = text.find(kept[k], next);
        if (found == std::string_view::npos)
            throw std::logic_error("a shortened text holds a byte that the text does not");
        while (run + 1 != m_runs.cend() && (run + 1)->index <= found) {
            ++run;
            position = run->position;
            at = run->index;
        }
        position = Advanced(position, text.substr(at, found - at));
        at = found;
        // A new run starts unless this byte comes right after the one taken before and inside the
        // same run: text "a b", kept "ab" takes b at 2 where next is 1, so b starts a run of its
        // own.
        const bool runGoesOn = k > 0 && found == next && run->index != found;
        if (!runGoesOn)
            map.m_runs.push_back({k, position});
        next = found + 1;
    }
    return map;
}

std::vector<TSourceMap::TRun>::const_iterator TSourceMap::RunAt(std::size_t index) const {
    // upper_bound finds the first run that starts after index; the one before it holds index, and
    // an index where a run starts falls in that run.
    const auto after = std::upper_bound(m_runs.cbegin(), m_runs.cend(), index,
                                        [](std::size_t i, const TRun& run) { return i < run.index; });
    if (after == m_runs.cbegin())
        throw std::logic_error("a text without a map of its runs");
    return after - 1;
}
