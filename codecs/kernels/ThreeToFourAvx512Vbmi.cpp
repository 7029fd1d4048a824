// SPDX-License-Identifier: MIT
// AVX-512 VBMI kernel: 48 bytes to 64 characters and back per step, with byte permutes that take
// any alphabet whole. Built with -mavx512f -mavx512bw -mavx512vbmi only.
#include "codecs/kernels/X86Kernels.h"

#include <bit>
#include <immintrin.h>

// GCC 12's VBMI intrinsics start from _mm512_undefined_epi32(), which -Wmaybe-uninitialized
// reports wherever they are inlined (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace ThreeToFourKernels {

namespace {

constexpr __mmask64 kLow48 = 0x0000FFFFFFFFFFFFull;

// Byte indices: for encoding, group k's bytes a b c become the 32-bit word b a c b; for decoding,
// the three data bytes of each 32-bit word, most significant first.
struct TPermutes {
    alignas(64) char spread[64];
    alignas(64) char gather[64];
    constexpr TPermutes() : spread(), gather() {
        for (int k = 0; k < 16; ++k) {
            spread[4 * k] = static_cast<char>(3 * k + 1);
            spread[4 * k + 1] = static_cast<char>(3 * k);
            spread[4 * k + 2] = static_cast<char>(3 * k + 2);
            spread[4 * k + 3] = static_cast<char>(3 * k + 1);
            for (int j = 0; j < 3; ++j)
                gather[3 * k + j] = static_cast<char>(4 * k + 2 - j);
        }
    }
};
constexpr TPermutes kPermutes;

// Group k's bytes a b c, at the front of the 48 bytes that bytes starts with, to its 4 characters.
__m512i EncodeStep(__m512i bytes, __m512i spread, __m512i table) {
    // Bit offsets of the four sextets in each word b a c b, for the two words of a 64-bit lane.
    const __m512i sextets = _mm512_set1_epi64(0x3036242A1016040A);
    const __m512i values = _mm512_multishift_epi64_epi8(sextets, _mm512_permutexvar_epi8(spread, bytes));
    return _mm512_permutexvar_epi8(values, table); // uses the low 6 bits only
}

std::size_t Encode(const unsigned char* in, std::size_t length, char* out, const char* alphabet) {
    const __m512i spread = _mm512_load_si512(kPermutes.spread);
    const __m512i table = _mm512_loadu_si512(alphabet);
    std::size_t done = 0;
    // Whole 64-byte loads, of which a step uses the first 48, while they stay inside in[0, length).
    for (; length - done >= 64; done += 48, out += 64)
        _mm512_storeu_si512(out, EncodeStep(_mm512_loadu_si512(in + done), spread, table));
    // The last 48 to 63 bytes: a masked load reads exactly the 48 the step consumes. Masked loads
    // run at a fraction of the speed of whole ones, so only this step has one.
    if (length - done >= 48) {
        _mm512_storeu_si512(out, EncodeStep(_mm512_maskz_loadu_epi8(kLow48, in + done), spread, table));
        done += 48;
    }
    return done;
}

TDecoded Decode(const char* in, std::size_t length, unsigned char* out, const TDecodeLookups& lookups,
                bool skipBlanks) {
    // Codes 0 to 127 in two 64-entry halves; bit 6 of a code picks the half.
    const __m512i lowHalf = _mm512_loadu_si512(lookups.plainValues.data());
    const __m512i highHalf = _mm512_loadu_si512(lookups.plainValues.data() + 64);
    const __m512i gather = _mm512_load_si512(kPermutes.gather);
    // The 48 bytes of a block's 16 groups, then 16 of scratch.
    const auto decoded = [&](__m512i values) {
        // Pairs of sextets into 12 bits, pairs of those into 24 bits per 32-bit word.
        const __m512i words = _mm512_madd_epi16(_mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140)),
                                                _mm512_set1_epi32(0x00011000));
        return _mm512_permutexvar_epi8(gather, words);
    };
    unsigned char* const start = out;
    std::size_t done = 0;
    // Up to a stop; true when the decoding goes on after blanks there.
    const auto blocks = [&] {
        for (; length - done >= 64; done += 64, out += 48) {
            const __m512i chars = _mm512_loadu_si512(in + done);
            const __m512i values = _mm512_permutex2var_epi8(lowHalf, chars, highHalf);
            // Top bit set: not plain (kNotPlain), or a code from 128 up, which the lookup folded down.
            if (const __mmask64 stops = _mm512_movepi8_mask(_mm512_or_si512(values, chars)); stops != 0) {
                alignas(64) unsigned char bytes[64];
                _mm512_store_si512(bytes, decoded(values));
                return PassStop(bytes, static_cast<std::size_t>(std::countr_zero(stops)), in, length, skipBlanks, done,
                                out);
            }
            // All below out + 64, that is within what was read.
            _mm512_storeu_si512(out, decoded(values));
        }
        return false;
    };
    while (blocks()) {
    }
    return {done, static_cast<std::size_t>(out - start)};
}

} // namespace

const TKernel& Avx512VbmiKernel() {
    static constexpr TKernel kernel{"avx512vbmi", KernelFamily::Avx512, Encode, Decode};
    return kernel;
}

} // namespace ThreeToFourKernels
