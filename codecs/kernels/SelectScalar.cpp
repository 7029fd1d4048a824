// SPDX-License-Identifier: MIT
// Kernel choice where no fast path is built (VODUVI_SCALAR_ONLY, or a processor we have none for).
#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/kernels/ThreeToFourKernels.h"

bool CanRun(KernelFamily family) {
    return family == KernelFamily::Scalar;
}

namespace ThreeToFourKernels {

std::span<const TKernel* const> SupportedKernels() {
    static const TKernel* const kernels[] = {&ScalarKernel()};
    return kernels;
}

} // namespace ThreeToFourKernels

namespace QuotedPrintableKernels {

std::span<const TKernel* const> SupportedKernels() {
    static const TKernel* const kernels[] = {&ScalarKernel()};
    return kernels;
}

} // namespace QuotedPrintableKernels
