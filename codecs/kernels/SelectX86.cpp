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

// The rule: each set lists its kernels slowest to fastest as codec_bench measures them, and the
// coders use the last one the processor can run. A newer instruction set earns its place only by
// being faster; where two tie in one direction (within the noise), the other direction decides.
// The three-to-four kernels are ranked on their rows in the cache (Kernel/.../256K): that is where
// the window's texts and voduvi-cli's blocks are coded, and where the kernels differ; on 64 MiB the
// memory's speed bounds them all alike, which those rows show as a second view. Should the two
// directions ever rank a pair differently in the cache, each direction gets its own order here.
// The figures are in docs/speed.md, the one place they are kept.

namespace ThreeToFourKernels {

std::span<const TKernel* const> SupportedKernels() {
    // AVX-512 VBMI last: in the cache it encodes and decodes 2.5 to 3 times as fast as AVX2.
    static const std::vector<const TKernel*> kernels =
        Runnable({&ScalarKernel(), &Ssse3Kernel(), &Avx2Kernel(), &Avx512VbmiKernel()});
    return kernels;
}

} // namespace ThreeToFourKernels

namespace QuotedPrintableKernels {

std::span<const TKernel* const> SupportedKernels() {
    // AVX-512 VBMI2 last: it decodes faster, and encodes as fast as AVX2 within the noise.
    static const std::vector<const TKernel*> kernels = Runnable({&ScalarKernel(), &Avx2Kernel(), &Avx512Vbmi2Kernel()});
    return kernels;
}

} // namespace QuotedPrintableKernels
