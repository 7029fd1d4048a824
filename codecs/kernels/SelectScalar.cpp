// SPDX-License-Identifier: MIT
// Kernel choice where no fast path is built (VODUVI_SCALAR_ONLY, or a processor we have none for).
#include "codecs/kernels/Base64Kernels.h"
#include "codecs/kernels/QuotedPrintableKernels.h"

bool CanRun(KernelFamily family) {
    return family == KernelFamily::Scalar;
}

namespace Base64Kernels {

std::span<const TKernel* const> SupportedKernels() {
    static const TKernel* const kernels[] = {&ScalarKernel()};
    return kernels;
}

} // namespace Base64Kernels

namespace QuotedPrintableKernels {

std::span<const TKernel* const> SupportedKernels() {
    static const TKernel* const kernels[] = {&ScalarKernel()};
    return kernels;
}

} // namespace QuotedPrintableKernels
