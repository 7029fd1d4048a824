// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/kernels/ThreeToFourKernels.h"

#include <algorithm>
#include <cstddef>

// One kernel per instruction set, each in its own source file built with only its own -m flags.
namespace ThreeToFourKernels {

const TKernel& Ssse3Kernel();
const TKernel& Avx2Kernel();
const TKernel& Avx512VbmiKernel();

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
