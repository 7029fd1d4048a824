// SPDX-License-Identifier: MIT
#include "codecs/streaming/ByteCounts.h"

#include "codecs/kernels/KernelFamily.h"

#include <algorithm>
#include <cstring>

namespace {

template <std::size_t Width> struct TLanes;
template <> struct TLanes<16> { typedef unsigned char TBytes __attribute__((vector_size(16))); };
template <> struct TLanes<32> { typedef unsigned char TBytes __attribute__((vector_size(32))); };

enum class TCounted { Blanks, LineEnds };

// The matches in p[0, n), Width bytes at a time, in the compilers' portable vectors; inlined into
// the AVX2 copy, so that it gets the wide registers. Each byte lane counts up to 255 matches, then
// the lanes are added up. The rest, shorter than a step, is counted one byte at a time.
template <TCounted What, std::size_t Width>
[[gnu::always_inline]] inline std::uint64_t CountBy(const char* p, std::size_t n) {
    using TBytes = typename TLanes<Width>::TBytes;
    constexpr std::size_t kLookAhead = What == TCounted::LineEnds ? 1 : 0; // a CR is judged by its next byte
    std::uint64_t count = 0;
    std::size_t i = 0;
    while (n - i >= Width + kLookAhead) {
        const std::size_t end = i + std::min<std::size_t>(255, (n - kLookAhead - i) / Width) * Width;
        TBytes counts{};
        for (; i < end; i += Width) {
            TBytes bytes, next;
            std::memcpy(&bytes, p + i, Width);
            if constexpr (What == TCounted::Blanks) {
                counts -=
                    reinterpret_cast<TBytes>((bytes == '\r') | (bytes == '\n') | (bytes == '\t') | (bytes == ' '));
            } else {
                std::memcpy(&next, p + i + 1, Width);
                counts -= reinterpret_cast<TBytes>((bytes == '\n') | ((bytes == '\r') & (next != '\n')));
            }
        }
        for (std::size_t lane = 0; lane < Width; ++lane)
            count += counts[lane];
    }
    for (; i + kLookAhead < n; ++i) {
        if constexpr (What == TCounted::Blanks)
            count += p[i] == '\t' || p[i] == '\n' || p[i] == '\r' || p[i] == ' ';
        else
            count += p[i] == '\n' || (p[i] == '\r' && p[i + 1] != '\n');
    }
    return count;
}

#if defined(__x86_64__)
[[gnu::target("avx2")]] std::size_t CountBlanksAvx2(const char* text, std::size_t n) {
    return CountBy<TCounted::Blanks, 32>(text, n);
}
[[gnu::target("avx2")]] std::uint64_t CountLineEndsAvx2(const char* p, std::size_t n) {
    return CountBy<TCounted::LineEnds, 32>(p, n);
}
#endif

bool UseAvx2() {
    static const bool use =
        CanRun(KernelFamily::Avx2) && ForcedKernelFamily().value_or(KernelFamily::Avx2) >= KernelFamily::Avx2;
    return use;
}

} // namespace

std::size_t CountBlanks(const char* text, std::size_t length) {
#if defined(__x86_64__)
    if (UseAvx2())
        return CountBlanksAvx2(text, length);
#endif
    return CountBy<TCounted::Blanks, 16>(text, length);
}

std::uint64_t CountLineEnds(const char* p, std::size_t n) {
#if defined(__x86_64__)
    if (UseAvx2())
        return CountLineEndsAvx2(p, n);
#endif
    return CountBy<TCounted::LineEnds, 16>(p, n);
}
