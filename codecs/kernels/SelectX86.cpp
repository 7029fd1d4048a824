// SPDX-License-Identifier: MIT
// Kernel choice on x86-64: asks the processor (and the OS, for the wider registers) once.
#include "codecs/kernels/X86Kernels.h"

#include <vector>

namespace Base64Kernels {

std::span<const TKernel* const> SupportedKernels() {
    static const std::vector<const TKernel*> kernels = [] {
        std::vector<const TKernel*> found{&ScalarKernel()};
        __builtin_cpu_init();
        if (__builtin_cpu_supports("ssse3"))
            found.push_back(&Ssse3Kernel());
        if (__builtin_cpu_supports("avx2"))
            found.push_back(&Avx2Kernel());
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi"))
            found.push_back(&Avx512VbmiKernel());
        return found;
    }();
    return kernels;
}

} // namespace Base64Kernels

namespace QuotedPrintableKernels {

std::span<const TKernel* const> SupportedKernels() {
    static const std::vector<const TKernel*> kernels = [] {
        std::vector<const TKernel*> found{&ScalarKernel()};
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
            __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
            __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
            found.push_back(&Avx512Vbmi2Kernel());
        return found;
    }();
    return kernels;
}

} // namespace QuotedPrintableKernels
