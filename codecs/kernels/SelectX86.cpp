// SPDX-License-Identifier: MIT
// Kernel choice on x86-64: asks the processor (and the OS, for the wider registers) once, and ranks
// the kernels by the speed measured with codec_bench, not by how new their instructions are.
#include "codecs/kernels/X86Kernels.h"

#include <array>
#include <initializer_list>
#include <vector>

namespace {

// The kernels of list that this processor can run, in the list's order.
template <class Kernel> std::vector<const Kernel*> Runnable(std::initializer_list<const Kernel*> list) {
    std::vector<const Kernel*> runnable;
    for (const Kernel* kernel : list)
        if (CanRun(kernel->family))
            runnable.push_back(kernel);
    return runnable;
}

} // namespace

bool CanRun(KernelFamily family) {
    static const std::array<bool, 4> runs = [] {
        __builtin_cpu_init();
        const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
                            __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2") &&
                            __builtin_cpu_supports("popcnt");
        return std::array<bool, 4>{true, static_cast<bool>(__builtin_cpu_supports("ssse3")),
                                   static_cast<bool>(__builtin_cpu_supports("avx2")), avx512};
    }();
    return runs[static_cast<std::size_t>(family)];
}

// The rule: each set lists its kernels slowest to fastest as codec_bench measured them (median
// GB/s of plain text on 64 MiB, AMD EPYC Zen 4 with AVX-512, encoding / decoding), and the coders
// use the last one the processor can run. A newer instruction set earns its place only by being
// faster; where two tie in one direction (within the noise), the other direction decides.

namespace Base64Kernels {

std::span<const TKernel* const> SupportedKernels() {
    // scalar 1.36 / 1.39, ssse3 2.76 / 6.48, avx2 3.6 / 8.5, avx512vbmi 4.3 / 8.0: decoding ties
    // (the two swap places from run to run), encoding is 15 % faster with AVX-512 VBMI.
    static const std::vector<const TKernel*> kernels =
        Runnable({&ScalarKernel(), &Ssse3Kernel(), &Avx2Kernel(), &Avx512VbmiKernel()});
    return kernels;
}

} // namespace Base64Kernels

namespace QuotedPrintableKernels {

std::span<const TKernel* const> SupportedKernels() {
    // scalar 0.35 / 0.43, avx2 1.16 / 1.22, avx512vbmi2 1.13 / 1.78: encoding ties, decoding is
    // 45 % faster with AVX-512 VBMI2.
    static const std::vector<const TKernel*> kernels = Runnable({&ScalarKernel(), &Avx2Kernel(), &Avx512Vbmi2Kernel()});
    return kernels;
}

} // namespace QuotedPrintableKernels
