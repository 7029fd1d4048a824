// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A place in the input as compilers and grep give it: line and column, both from 1, the column in
// bytes.
struct TLineColumn {
    std::uint64_t line = 1;
    std::uint64_t column = 1;

    bool operator==(const TLineColumn&) const = default;
};

// A position between two bytes of the input, with the line count there, in 64 bits. LF, CR LF and
// a lone CR each end a line, as the decoders count them, and a line break belongs to the line it
// ends. A CR is settled by the byte after it, which may come in a later piece: until then the
// position stays on the CR's line.
struct TTextPosition {
    std::uint64_t offset = 0;    // the bytes before it
    std::uint64_t line = 1;      // the line of the byte before it, or 1 at the start
    std::uint64_t lineStart = 0; // the offset where that line starts
    bool afterCr = false;        // the byte before it is a CR: an LF next still ends the CR's line
};

// The position after bytes, which follow at.
TTextPosition Advanced(TTextPosition at, std::string_view bytes);

// The line and column of the first byte of rest, which follows at: only whether it is an LF
// matters. An empty rest stands for the place just after the input's end.
TLineColumn LineColumnAt(const TTextPosition& at, std::string_view rest);

// A decoder's error with its place in the input: Offset() and Length() count in the input (not in
// the decoder's text), and Place() gives the line and column of Offset(). The message is the
// decoder's own.
class ECodecErrorAt : public EIdException {
public:
    ECodecErrorAt(std::string message, std::int64_t offset, std::int64_t length, TLineColumn place)
        : EIdException(std::move(message), offset, length), m_place(place) {}
    TLineColumn Place() const { return m_place; }

private:
    TLineColumn m_place;
};

// "NAME:LINE:COLUMN: MESSAGE", NAME being the file as given or "-" for standard input.
std::string PlacedMessage(std::string_view name, const ECodecErrorAt& error);
