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

const TKernel& Avx512Vbmi2Kernel();

} // namespace QuotedPrintableKernels
