// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/kernels/ThreeToFourKernels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// One kernel per instruction set, each in its own source file built with only its own -m flags.
namespace ThreeToFourKernels {

const TKernel& Ssse3Kernel();
const TKernel& Avx2Kernel();
const TKernel& Avx512VbmiKernel();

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
