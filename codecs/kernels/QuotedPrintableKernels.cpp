// SPDX-License-Identifier: MIT
#include "codecs/kernels/QuotedPrintableKernels.h"

namespace QuotedPrintableKernels {

namespace {

// Consumes no bytes and leaves out and lineLength as they are, so the scalar steps encode the
// whole text.
std::size_t EncodeNothing(const unsigned char*, std::size_t, char*&, int&) {
    return 0;
}

// Leaves working untouched and returns out unchanged: nothing is decoded here.
char* DecodeNothing(std::string_view&, char* out) {
    return out;
}

} // namespace

const TKernel& ScalarKernel() {
    static constexpr TKernel kernel{"scalar", KernelFamily::Scalar, EncodeNothing, DecodeNothing};
    return kernel;
}

// Picks from SupportedKernels, whose list puts this scalar kernel first.
const TKernel& ActiveKernel() {
    return KernelChoice::ActiveOf<TKernel>(SupportedKernels);
}

} // namespace QuotedPrintableKernels
