// SPDX-License-Identifier: MIT
#pragma once

// Fast paths of the three-to-four engine (Base64, UUE, XXE), one set per instruction set. A kernel
// only does the bulk of the work: it handles whole blocks of ordinary data (passing over the blanks
// between groups, when the decoder skips them) and returns how far it got. The scalar code in
// IdCoder3to4.cpp owns the tail, the validation and every special case, so the rules live in one
// place.

#include "codecs/kernels/KernelChoice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace ThreeToFourKernels {

inline constexpr std::uint8_t kNotPlain = 0xFF;

// What a decoder that skips blanks (Base64's) passes over: CR, LF, TAB and space.
constexpr bool IsSkippedBlank(char c) {
    return c == '\r' || c == '\n' || c == '\t' || c == ' ';
}

// How far a kernel's decoding got: characters read from in, bytes written to out.
struct TDecoded {
    std::size_t read;
    std::size_t written;
};

// Everything a decoder needs to look characters up, prepared once per alphabet and pad character.
// A character is "plain" when the alphabet gives it a value and it is not the pad character: a
// group of four plain characters decodes to three bytes with no questions asked. Everything else
// (the pad, blanks, characters outside the alphabet) is left to the scalar rules.
struct TDecodeLookups {
    // Value of each character code, or kNotPlain. Codes 128 to 255 are never plain.
    std::array<std::uint8_t, 256> plainValues;
    // Value of each character code by the decode table alone (255 outside the alphabet), for the
    // full rules of a group that is not plain.
    std::array<std::uint8_t, 256> values;

    // The same membership, cut by nibbles for 16-entry byte shuffles: a code c is plain when
    // lowNibbleRows[c & 15] & highNibbleBit[c >> 4] is not 0.
    std::array<std::uint8_t, 16> lowNibbleRows;
    std::array<std::uint8_t, 16> highNibbleBit;
    // A plain character's value is c + shiftByHighNibble[c >> 4] (mod 256), except for one
    // character of the alphabet (exceptionChar), whose value is c + exceptionShift. The Base64, UUE
    // and XXE alphabets fit; shiftsFit is false for an alphabet that does not, and the kernels that
    // need the shifts then leave the whole text to the scalar code.
    std::array<std::uint8_t, 16> shiftByHighNibble;
    std::uint8_t exceptionChar;
    std::uint8_t exceptionShift;
    bool shiftsFit;
    // The shifts again, with exceptionShift also in the slot below the exception character's high
    // nibble when no plain character has that high nibble (exceptionSlotFree): a kernel then finds
    // every shift with one shuffle at the high nibble, less one for the exception character. True
    // when there is no exception (its slot, below code 0's nibble, is never read).
    std::array<std::uint8_t, 16> shiftBySlot;
    bool exceptionSlotFree;
};

// Lines of an encoded text: lineChars characters each, joined by lineBreak.
struct TLineShape {
    std::size_t lineChars;
    std::string_view lineBreak;
};

// How far a kernel's encoding in lines got: bytes read from in, characters (breaks included)
// written to out, and the characters then on the last line.
struct TLinesEncoded {
    std::size_t read;
    std::size_t written;
    std::size_t column;
};

// table: the decode table of TIdDecoder4to3 (entries for codes 1 to 127).
TDecodeLookups MakeDecodeLookups(const std::array<std::uint8_t, 127>& table, char fillChar);

struct TKernel {
    std::string_view name;
    KernelFamily family;

    // Encodes whole groups of three bytes from the front of in[0, length) and returns how many
    // bytes it consumed (a multiple of 3, maybe 0); writes 4 characters per group to out and
    // nothing beyond them. Reads nothing outside in[0, length). alphabet: the 64 characters.
    std::size_t (*encode)(const unsigned char* in, std::size_t length, char* out, const char* alphabet);

    // Encodes as encode does, in lines of that shape, as the going on of a line that already holds
    // column characters (0 to shape.lineChars): a line break goes before every character that starts
    // a new line, so never after the last character written. Writes nothing beyond what it returns
    // as written. Takes lines of a multiple of 4 characters, at least one step of the kernel wide,
    // with a break of 1 or 2 characters, from a column that is a multiple of 4; for any other shape
    // it does nothing (returns {0, 0, column}), and the scalar code writes the lines.
    TLinesEncoded (*encodeLines)(const unsigned char* in, std::size_t length, char* out, const char* alphabet,
                                 TLineShape shape, std::size_t column);

    // Decodes whole blocks of plain characters from the front of in[0, length), and of the first
    // block that holds anything else the whole groups before that character, and stops there; or
    // stops before a block that the remaining length cannot fill. With skipBlanks, blanks
    // (IsSkippedBlank) where a group would start, such as the line breaks of mail text, are passed
    // over and the decoding goes on after them. Writes 3 bytes per group to out (written is a
    // multiple of 3, maybe 0). It may write scratch bytes past those, but never at or beyond
    // out + read: out may therefore be in itself, for decoding in place. Reads nothing outside
    // in[0, length).
    TDecoded (*decode)(const char* in, std::size_t length, unsigned char* out, const TDecodeLookups& lookups,
                       bool skipBlanks);
};

// Does no bulk work: the scalar code then decodes and encodes everything.
const TKernel& ScalarKernel();

// The scalar kernel first, then every kernel that this processor can run, slowest to fastest as
// measured (not by how new their instructions are).
std::span<const TKernel* const> SupportedKernels();

// The kernel the coders use: the fastest supported one, or the one of the family VODUVI_KERNEL
// forces (see ForcedKernelFamily; an invalid value raises Exception), chosen once; or the one a
// live TKernelOverride names.
const TKernel& ActiveKernel();

// Routes every coder through one kernel while it lives, so that tests and benchmarks can run the
// same cases through each. Not for use from several threads.
using TKernelOverride = KernelChoice::TOverride<TKernel>;

} // namespace ThreeToFourKernels
