// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/kernels/ThreeToFourKernels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// One kernel per instruction set, each in its own source file built with only its own -m flags.
namespace ThreeToFourKernels {

const TKernel& Ssse3Kernel();
const TKernel& Avx2Kernel();
const TKernel& Avx512VbmiKernel();

// Whether a kernel whose steps write Step characters takes lines of that shape from that column
// (see TKernel::encodeLines): then every step holds one line break at most, at a multiple of 4 that
// leaves room for the whole break inside the step.
template <std::size_t Step> bool TakesLines(const TLineShape& shape, std::size_t column) {
    return shape.lineChars >= Step && shape.lineChars % 4 == 0 && column % 4 == 0 && column <= shape.lineChars &&
           (shape.lineBreak.size() == 1 || shape.lineBreak.size() == 2);
}

// Byte tables for putting a line break of 1 or 2 characters into a step of Step characters, at each
// place a break can take in it (a multiple of 4), built at compile time; each is indexed
// [width - 1][place / 4]. Not every kernel uses every table.
template <std::size_t Step> struct TBreakTables {
    static constexpr std::size_t kPlaces = Step / 4;
    // For byte shuffles: the index of the step's character that each byte takes (i before the break,
    // i - width after it), -1 (read as 0) on the break.
    alignas(64) char shuffle[2][kPlaces][Step];
    // For two-register permutes: the same, with Step + k on the break's k-th character.
    alignas(64) char permute[2][kPlaces][Step];
    // -1 on the bytes before the break, 0 elsewhere; -1 on the break, 0 elsewhere.
    alignas(64) char before[2][kPlaces][Step];
    alignas(64) char onBreak[2][kPlaces][Step];
    // k on the break's k-th character, -1 elsewhere: a shuffle of the break's characters by it
    // gives the break in its place and 0 around it.
    alignas(64) char breakIndex[2][kPlaces][Step];

    constexpr TBreakTables() : shuffle(), permute(), before(), onBreak(), breakIndex() {
        for (std::size_t width = 1; width <= 2; ++width)
            for (std::size_t place = 0; place < Step; place += 4)
                for (std::size_t i = 0; i < Step; ++i) {
                    const bool isBreak = i >= place && i < place + width;
                    const std::size_t from = i < place ? i : i - width;
                    shuffle[width - 1][place / 4][i] = static_cast<char>(isBreak ? -1 : static_cast<int>(from));
                    permute[width - 1][place / 4][i] = static_cast<char>(isBreak ? Step + i - place : from);
                    before[width - 1][place / 4][i] = static_cast<char>(i < place ? -1 : 0);
                    onBreak[width - 1][place / 4][i] = static_cast<char>(isBreak ? -1 : 0);
                    breakIndex[width - 1][place / 4][i] = static_cast<char>(isBreak ? static_cast<int>(i - place) : -1);
                }
    }
};

// Where an encoding kernel's steps go when it writes lines: each step's Step characters straight to
// their place, with the line break put in among them (by putBreak(chars, place), which the kernel
// does in its registers) when one falls inside the step. No second pass over the text.
template <std::size_t Step, class Store, class PutBreak> class TLineWriter {
public:
    TLineWriter(char* out, const TLineShape& shape, std::size_t column, Store store, PutBreak putBreak)
        : m_out(out), m_untilBreak(shape.lineChars - column), m_lineChars(shape.lineChars),
          m_breakWidth(shape.lineBreak.size()), m_store(store), m_putBreak(putBreak) {}

    template <class Vector> void operator()(Vector chars) {
        if (m_untilBreak >= Step) {
            m_store(m_out, chars);
            m_out += Step;
            m_untilBreak -= Step;
            return;
        }
        // The step's last 16 characters where the break moves them, since the break pushes the last
        // of them out of the register; then the step with the break in it, over all but those.
        m_store.Last16(m_out + m_breakWidth + Step - 16, chars);
        m_store(m_out, m_putBreak(chars, m_untilBreak));
        m_out += Step + m_breakWidth;
        m_untilBreak += m_lineChars - Step;
    }

    char* Out() const { return m_out; }
    std::size_t Column() const { return m_lineChars - m_untilBreak; }

private:
    char* m_out;
    std::size_t m_untilBreak; // characters before the next break
    std::size_t m_lineChars;
    std::size_t m_breakWidth;
    Store m_store;
    PutBreak m_putBreak;
};

// Where a character that is not plain stopped a decoding kernel, plainChars characters into the
// block at in + read, whose decoded bytes are in `bytes` (with a byte at least after the last whole
// group's): puts the bytes of the whole groups before that character at out and moves read and out
// past them. Then, with skipBlanks, if that character starts a group and is a blank, passes over the
// blanks there, and returns true when characters are left after them: the kernel goes on with those.
// Static, so that each kernel's file builds its own copy with its own instructions, inside its loops
// (a call there would make them keep their constants in memory).
static inline bool PassStop(const unsigned char* bytes, std::size_t plainChars, const char* in, std::size_t length,
                            bool skipBlanks, std::size_t& read, unsigned char*& out) {
    const std::size_t groups = plainChars / 4;
    // Four bytes a group, its three and one that the next group overwrites or that stays as
    // scratch: below out + (characters read), since read moves on by four per group.
    for (std::size_t group = 0; group < groups; ++group)
        std::memcpy(out + 3 * group, bytes + 3 * group, 4);
    out += groups * 3;
    read += groups * 4;
    // in[read] is the stopping character when it starts a group, and a plain one otherwise.
    if (!skipBlanks || !IsSkippedBlank(in[read]))
        return false;
    while (read < length && IsSkippedBlank(in[read]))
        ++read;
    return read < length;
}

// Mail's usual shape of Base64: lines of 76 characters (19 groups, 57 bytes), each ended by the
// same line break, CR LF or LF alone. Once a kernel has passed over such a break, it takes the lines
// that follow whole, one or two a step with fixed loads, permutes and stores, for as long as each of
// them has this shape, checked before anything is written; any other line goes back to its blocks,
// which stop where the scalar rules are needed.
inline constexpr std::size_t kMailLineChars = 76;
inline constexpr std::size_t kMailLineBytes = kMailLineChars / 4 * 3;

// The width of the line break that ends at in + read, when it is one the line steps take (CR LF:
// 2, LF: 1), else 0.
static inline std::size_t MailBreakBefore(const char* in, std::size_t read) {
    if (read >= 2 && in[read - 2] == '\r' && in[read - 1] == '\n')
        return 2;
    return read >= 1 && in[read - 1] == '\n' ? 1 : 0;
}

// Whether the line break of that width stands at `at`.
static inline bool IsMailBreak(const char* at, std::size_t width) {
    return width == 2 ? at[0] == '\r' && at[1] == '\n' : at[0] == '\n';
}

} // namespace ThreeToFourKernels

namespace QuotedPrintableKernels {

const TKernel& Avx2Kernel();
const TKernel& Avx512Vbmi2Kernel();

// For kernels that spell out a block of bytes first: copies chars[0, length), the characters of
// whole bytes with no soft line breaks yet, to out, and closes each line that grows past
// QuotedPrintable::kMaxOpenLine after the byte that makes it do so, as the scalar steps do.
// lineLength: the characters on the open line, before and after. Returns the end of what it wrote,
// and writes nothing past it.
char* CutIntoLines(const char* chars, std::size_t length, char* out, int& lineLength);

// A kernel's encodeRun over its spelling-out: blocks of up to BlockSteps steps of Step bytes are
// spelled out in a scratch buffer (spellOut(bytes, steps, chars) returns the characters; a step
// reads Reach bytes from its first, and may write up to 64 bytes of junk past its characters), then
// cut into lines. The last step's last byte read is bytes[count] at the latest, which always exists.
template <std::size_t Step, std::size_t Reach, std::size_t BlockSteps, class SpellOut>
std::size_t EncodeInBlocks(const unsigned char* bytes, std::size_t count, char*& out, int& lineLength,
                           const SpellOut& spellOut) {
    alignas(64) char chars[3 * Step * BlockSteps + 64];
    std::size_t done = 0;
    while (count - done >= Reach - 1) {
        const std::size_t steps = std::min(BlockSteps, (count - done - (Reach - 1)) / Step + 1);
        const std::size_t length = spellOut(bytes + done, steps, chars);
        done += steps * Step;
        out = CutIntoLines(chars, length, out, lineLength);
    }
    return done;
}

} // namespace QuotedPrintableKernels
