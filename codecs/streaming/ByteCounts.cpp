// SPDX-License-Identifier: MIT
#include "codecs/streaming/ByteCounts.h"

#include "codecs/kernels/KernelFamily.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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
// AVX-512 compares into bit masks, which the portable vectors do not lower to (GCC takes them byte
// by byte): a step counts its matches with one popcount.
[[gnu::target("avx512bw,popcnt")]] std::size_t CountBlanksAvx512(const char* text, std::size_t n) {
    std::uint64_t count = 0;
    std::size_t i = 0;
    for (; n - i >= 64; i += 64) {
        const __m512i bytes = _mm512_loadu_si512(text + i);
        const __mmask64 blanks = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r')) |
                                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n')) |
                                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\t')) |
                                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' '));
        count += static_cast<std::uint64_t>(_mm_popcnt_u64(blanks));
    }
    return count + CountBy<TCounted::Blanks, 16>(text + i, n - i);
}
[[gnu::target("avx512bw,popcnt")]] std::uint64_t CountLineEndsAvx512(const char* p, std::size_t n) {
    std::uint64_t count = 0;
    std::size_t i = 0;
    for (; n - i >= 65; i += 64) { // a CR is judged by its next byte
        const __m512i bytes = _mm512_loadu_si512(p + i);
        const __m512i next = _mm512_loadu_si512(p + i + 1);
        const __mmask64 ends = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n')) |
                               (_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\r')) &
                                _mm512_cmpneq_epi8_mask(next, _mm512_set1_epi8('\n')));
        count += static_cast<std::uint64_t>(_mm_popcnt_u64(ends));
    }
    return count + CountBy<TCounted::LineEnds, 16>(p + i, n - i);
}
[[gnu::target("avx2")]] std::size_t CountBlanksAvx2(const char* text, std::size_t n) {
    return CountBy<TCounted::Blanks, 32>(text, n);
}
[[gnu::target("avx2")]] std::uint64_t CountLineEndsAvx2(const char* p, std::size_t n) {
    return CountBy<TCounted::LineEnds, 32>(p, n);
}
#endif

// The widest family that the processor runs and VODUVI_KERNEL allows.
bool Use(KernelFamily family) {
    return CanRun(family) && ForcedKernelFamily().value_or(family) >= family;
}

bool UseAvx512() {
    static const bool use = Use(KernelFamily::Avx512);
    return use;
}

bool UseAvx2() {
    static const bool use = Use(KernelFamily::Avx2);
    return use;
}

} // namespace

std::size_t CountBlanks(const char* text, std::size_t length) {
#if defined(__x86_64__)
    if (UseAvx512())
        return CountBlanksAvx512(text, length);
    if (UseAvx2())
        return CountBlanksAvx2(text, length);
#endif
    return CountBy<TCounted::Blanks, 16>(text, length);
}

std::uint64_t CountLineEnds(const char* p, std::size_t n) {
#if defined(__x86_64__)
    if (UseAvx512())
        return CountLineEndsAvx512(p, n);
    if (UseAvx2())
        return CountLineEndsAvx2(p, n);
#endif
    return CountBy<TCounted::LineEnds, 16>(p, n);
}
