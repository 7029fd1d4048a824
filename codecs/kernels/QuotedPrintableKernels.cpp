// SPDX-License-Identifier: MIT
#include "QuotedPrintableKernels.h"

#include <atomic>

namespace QuotedPrintableKernels {

namespace {

std::atomic<const TKernel*> g_override{nullptr};

std::size_t EncodeNothing(const unsigned char*, std::size_t, char*&, int&) {
    return 0;
}

char* DecodeNothing(std::string_view&, char* out) {
    return out;
}

} // namespace

const TKernel& ScalarKernel() {
    static constexpr TKernel kernel{"scalar", EncodeNothing, DecodeNothing};
    return kernel;
}

const TKernel& ActiveKernel() {
    if (const TKernel* chosen = g_override.load(std::memory_order_relaxed))
        return *chosen;
    static const TKernel* const fastest = SupportedKernels().back();
    return *fastest;
}

TKernelOverride::TKernelOverride(const TKernel& kernel) : m_previous(g_override.exchange(&kernel)) {}

TKernelOverride::~TKernelOverride() {
    g_override.store(m_previous);
}

} // namespace QuotedPrintableKernels
