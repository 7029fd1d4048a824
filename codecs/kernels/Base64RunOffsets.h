// SPDX-License-Identifier: MIT
#pragma once

// For the kernel files only, each built with its own instruction set (SSSE3 at least): everything
// here has internal linkage, so that every file gets its own copy built with its own flags.
#include <tmmintrin.h>

namespace ThreeToFourKernels {

namespace {

__m128i LoadBytes(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// Base64's own alphabet and its kin: those whose characters for 0 to 25 are a run of consecutive
// codes, and likewise for 26 to 51 (any for 52 to 63). A value's character is then the value plus
// the offset of its class, looked up with one 16-entry shuffle: class 0 for 0 to 25, 1 for 26 to
// 51, 2 to 13 for 52 to 63. For any alphabet it says whether it fits.
struct TRunOffsets {
    __m128i offsets;
    bool fit;

    explicit TRunOffsets(const char* alphabet) {
        const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        __m128i offset[4]; // alphabet[v] - v for v in each quarter
        for (int quarter = 0; quarter < 4; ++quarter)
            offset[quarter] = _mm_sub_epi8(LoadBytes(alphabet + 16 * quarter),
                                           _mm_add_epi8(lane, _mm_set1_epi8(static_cast<char>(16 * quarter))));
        const __m128i first = _mm_shuffle_epi8(offset[0], _mm_setzero_si128());  // of value 0
        const __m128i second = _mm_shuffle_epi8(offset[2], _mm_setzero_si128()); // of value 32
        // Values 16 to 25 (lanes 0 to 9 of the second quarter) belong to the first run; 48 to 51
        // (lanes 0 to 3 of the last quarter) to the second.
        const __m128i firstRun = _mm_cmplt_epi8(lane, _mm_set1_epi8(10));
        const __m128i expected = _mm_or_si128(_mm_and_si128(firstRun, first), _mm_andnot_si128(firstRun, second));
        __m128i same = _mm_and_si128(_mm_cmpeq_epi8(offset[0], first), _mm_cmpeq_epi8(offset[2], second));
        same = _mm_and_si128(same, _mm_cmpeq_epi8(offset[1], expected));
        same = _mm_and_si128(same,
                             _mm_or_si128(_mm_cmpeq_epi8(offset[3], second), _mm_cmpgt_epi8(lane, _mm_set1_epi8(3))));
        fit = _mm_movemask_epi8(same) == 0xFFFF;
        // Classes 2 to 13 take the offsets of 52 to 63, lanes 4 to 15 of the last quarter.
        const __m128i head = _mm_setr_epi8(-1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m128i runs = _mm_unpacklo_epi8(first, second); // first, second, ...
        offsets = _mm_or_si128(_mm_and_si128(head, runs), _mm_andnot_si128(head, _mm_srli_si128(offset[3], 2)));
    }
};

} // namespace

} // namespace ThreeToFourKernels
