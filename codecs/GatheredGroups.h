// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

// The groups of UUE and XXE lines, gathered one line after another at the front of a buffer and
// decoded there a chunk at a time. Remembers where the pending lines' groups came from in the text,
// so that a failure among them is placed on the character that caused it.
class TGatheredGroups {
public:
    // Bytes decoded so far, at the front of the buffer.
    std::size_t Decoded() const { return m_decoded; }
    // Where the next line's groups go.
    std::size_t End() const { return m_end; }
    // Group characters gathered and not yet decoded, from Decoded() to End().
    std::size_t Pending() const { return m_end - m_decoded; }

    // A line's groups, length characters, were written at End(); the first `present` of them are
    // the line's own characters, which stand in the text from textStart on.
    void Add(std::size_t length, std::size_t textStart, std::size_t present);

    // The pending groups were decoded into `bytes` bytes right after those decoded before.
    void MarkDecoded(std::size_t bytes);

    // The text offset of the pending group character at offset (counted from Decoded()). A
    // character that its line lacked, and that was filled in, is placed on the line's length
    // character, whose count asked for it.
    std::size_t TextOffset(std::size_t offset) const;

private:
    struct TLine {
        std::size_t groupsStart; // in the buffer
        std::size_t textStart;
        std::size_t present;
    };

    std::vector<TLine> m_lines; // the pending ones
    std::size_t m_decoded = 0;
    std::size_t m_end = 0;
};
