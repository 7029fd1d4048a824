// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "core/Exception.h"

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

// Finds the line and column of a byte offset in an input that is read piece by piece. Fed the
// input's bytes in order, it counts line breaks as the decoders do (LF, CR LF and a lone CR each end
// a line; a CR at the end of one piece and an LF at the start of the next are one break) in 64 bits,
// and keeps its own copy of the bytes that a place may still be asked for, since a decoder consumes
// the text it is given. A line break belongs to the line it ends.
class TTextPlace {
public:
    // The next bytes of the input, kept until they are passed.
    void Feed(std::string_view bytes);

    // No place before offset will be asked for: the bytes before it are counted and let go.
    // offset lies between the last one passed and the end of what was fed.
    void Pass(std::uint64_t offset);

    // The line and column of the byte at offset, which lies between the last offset passed and the
    // end of what was fed (the end itself is the place just after the last byte).
    TLineColumn At(std::uint64_t offset) const;

    // How many bytes were fed.
    std::uint64_t Fed() const { return m_passed.offset + m_kept.size(); }

private:
    // The count at one offset: the line it is on, where that line and the one before it start, and
    // whether the last line break was a CR (so that an LF right after it, even in a later piece,
    // still ends the line before).
    struct TCount {
        std::uint64_t offset = 0;
        std::uint64_t line = 1;
        std::uint64_t lineStart = 0;
        std::uint64_t previousLineStart = 0;
        bool afterCr = false;
    };

    // The count moved on over kept bytes up to offset.
    TCount CountTo(std::uint64_t offset) const;
    void CheckKept(std::uint64_t offset) const;

    TCount m_passed;    // at the first kept byte
    std::string m_kept; // the bytes from m_passed.offset on
};

// A decoder's error with its place in the input; the message is the decoder's own.
class ECodecErrorAt : public Exception {
public:
    ECodecErrorAt(std::string message, TLineColumn place) : Exception(std::move(message)), m_place(place) {}
    TLineColumn Place() const { return m_place; }

private:
    TLineColumn m_place;
};

// Raises the decoder's error as ECodecErrorAt, its place found in the input; textStart is where the
// text that the decoder was given began in the input, and place still keeps the bytes from there on.
// An error without a place is raised as it is.
[[noreturn]] void RaiseAtPlace(const EIdException& error, const TTextPlace& place, std::uint64_t textStart);

// "NAME:LINE:COLUMN: MESSAGE", NAME being the file as given or "-" for standard input.
std::string PlacedMessage(std::string_view name, const ECodecErrorAt& error);
