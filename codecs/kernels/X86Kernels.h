// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/kernels/Base64Kernels.h"
#include "codecs/kernels/QuotedPrintableKernels.h"

// One kernel per instruction set, each in its own source file built with only its own -m flags.
namespace Base64Kernels {

const TKernel& Ssse3Kernel();
const TKernel& Avx2Kernel();
const TKernel& Avx512VbmiKernel();

} // namespace Base64Kernels

namespace QuotedPrintableKernels {

const TKernel& Avx2Kernel();
const TKernel& Avx512Vbmi2Kernel();

// For kernels that spell out a block of bytes first: copies chars[0, length), the characters of
// whole bytes with no soft line breaks yet, to out, and closes each line that grows past
// QuotedPrintable::kMaxOpenLine after the byte that makes it do so, as the scalar steps do.
// lineLength: the characters on the open line, before and after. Returns the end of what it wrote,
// and writes nothing past it.
char* CutIntoLines(const char* chars, std::size_t length, char* out, int& lineLength);

} // namespace QuotedPrintableKernels
