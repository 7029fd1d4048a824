// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/streaming/TextPlace.h"

#include <cstddef>
#include <string_view>
#include <vector>

// Where each byte of a text made of the input's bytes stands in the input. The text is a few runs
// that each stand unchanged somewhere in the input (a block as it was read, what a cut left of it,
// the bytes a shortener kept), so the map keeps one position for each run and counts the lines
// inside a run only when a place is asked for. The map does not hold the text: every call that
// needs it is given the text that the map describes.
class TSourceMap {
public:
    // The text goes on at index with bytes that stand in the input from position on.
    void Add(std::size_t index, const TTextPosition& position);

    // Where the byte at index of text stands; index may be text's size (the end of its last run).
    TTextPosition PositionAt(std::string_view text, std::size_t index) const;

    // Becomes the map of text without its first count bytes.
    void DropFront(std::string_view text, std::size_t count);

    // The map of kept, which holds bytes of text in their order, and nothing else (what a shortener
    // left of text): each byte of kept is taken for the first byte of text that is equal to it and
    // follows the one taken before.
    TSourceMap OfSubsequence(std::string_view text, std::string_view kept) const;

private:
    struct TRun {
        std::size_t index; // where the run starts in the text
        TTextPosition position;
    };

    // The run that holds index.
    std::vector<TRun>::const_iterator RunAt(std::size_t index) const;

    std::vector<TRun> m_runs; // by index, the first at 0
};
