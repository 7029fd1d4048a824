// SPDX-License-Identifier: MIT
// Quoted-printable decoding with AVX-512: 64 characters a step. Masks find the escapes and soft
// line breaks, and one compress packs the kept characters and the escapes' values together.
#include "X86Kernels.h"

#include <immintrin.h>

#include <cstdint>

namespace QuotedPrintableKernels {

namespace {

// A step reads its 64 characters and the two after them, where an escape or a soft line break
// that starts in the step may end.
constexpr std::size_t kStepReach = 66;

// The lanes of v that hold a hex digit (0-9, A-F, a-f); their values go to values.
__mmask64 HexDigits(__m512i v, __m512i& values) {
    const __m512i digit = _mm512_sub_epi8(v, _mm512_set1_epi8('0'));
    const __m512i letter = _mm512_sub_epi8(_mm512_or_si512(v, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
    const __mmask64 isDigit = _mm512_cmplt_epu8_mask(digit, _mm512_set1_epi8(10));
    const __mmask64 isLetter = _mm512_cmplt_epu8_mask(letter, _mm512_set1_epi8(6));
    values = _mm512_mask_blend_epi8(isDigit, _mm512_add_epi8(letter, _mm512_set1_epi8(10)), digit);
    return isDigit | isLetter;
}

__mmask64 LineEnds(__m512i v) {
    return _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r')) | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
}

char* DecodeRun(std::string_view& working, char* out) {
    const char* p = working.data();
    const char* const end = p + working.size();
    while (static_cast<std::size_t>(end - p) >= kStepReach) {
        const __m512i here = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        const __m512i afterNext = _mm512_loadu_si512(p + 2);
        __m512i high, low;
        const __mmask64 equals = _mm512_cmpeq_epi8_mask(here, _mm512_set1_epi8('='));
        const __mmask64 escapes = equals & HexDigits(next, high) & HexDigits(afterNext, low);
        const __mmask64 softBreaks = equals & LineEnds(next);
        // Every "=" starts a token (hex digits and line ends are never "="), so tokens before the
        // first other "=" end before it: the step decodes up to there and leaves that "=" to the
        // scalar steps.
        const __mmask64 others = equals & ~escapes & ~softBreaks;
        const unsigned stop = others ? static_cast<unsigned>(_tzcnt_u64(others)) : 64;
        const __mmask64 inStep = _bzhi_u64(~std::uint64_t{0}, stop);

        const __mmask64 escapesInStep = escapes & inStep;
        const __mmask64 softInStep = softBreaks & inStep;
        const __mmask64 droppedSecond = escapesInStep | softInStep;
        const __mmask64 droppedThird = escapesInStep | (softInStep & LineEnds(afterNext));
        const __mmask64 kept = ~(softInStep | droppedSecond << 1 | droppedThird << 2) & inStep;

        const __m512i escapeValues =
            _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(high, _mm512_set1_epi8(0x0F)), 4), low);
        const __m512i values = _mm512_mask_blend_epi8(escapesInStep, here, escapeValues);
        const auto count = static_cast<unsigned>(_mm_popcnt_u64(kept));
        // A masked store: the bytes after the decoded ones may still be unread text.
        _mm512_mask_storeu_epi8(out, _bzhi_u64(~std::uint64_t{0}, count), _mm512_maskz_compress_epi8(kept, values));
        out += count;
        if (stop < 64) {
            p += stop;
            break;
        }
        // A token in the last two lanes may end in the next step's first one or two characters.
        const unsigned overhang =
            droppedThird >> 63 ? 2 : static_cast<unsigned>((droppedSecond >> 63) | (droppedThird >> 62 & 1));
        p += 64 + overhang;
    }
    working = std::string_view(p, static_cast<std::size_t>(end - p));
    return out;
}

} // namespace

const TKernel& Avx512Vbmi2Kernel() {
    static constexpr TKernel kernel{"avx512vbmi2", DecodeRun};
    return kernel;
}

} // namespace QuotedPrintableKernels
