// SPDX-License-Identifier: MIT
// Quoted-printable with AVX-512. Encoding: 21 bytes a step, each laid out by one permute of the
// bytes and their hex digits as three characters ("=" and two hex digits, or the byte and two
// unused), then packed by one compress; the soft line breaks go in as a block's characters are
// copied out. Decoding: 64 characters a step; masks find every kind of "=" token, and one compress
// packs the kept characters and the escapes' values together.
#include "codecs/kernels/X86Kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

// GCC 12's AVX-512 intrinsics start from _mm512_undefined_epi32(), which -Wuninitialized and
// -Wmaybe-uninitialized report wherever they are inlined (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace QuotedPrintableKernels {

namespace {

// 21 bytes a step: their three-lane layout fills 63 of a register's 64 lanes.
constexpr std::size_t kEncodeStep = 21;
constexpr std::uint32_t kStepBytes = (1u << kEncodeStep) - 1;
// A step loads 32 bytes from its first byte and from the one after it: 33 bytes.
constexpr std::size_t kEncodeReach = 33;
// Bit 3j of the three-lane layout: the first of byte j's three characters.
constexpr std::uint64_t kFirstLanes = [] {
    std::uint64_t lanes = 0;
    for (std::size_t j = 0; j < kEncodeStep; ++j)
        lanes |= std::uint64_t{1} << (3 * j);
    return lanes;
}();

// Lane 3j of the layout takes lane j of the first source (byte j, or "="), lane 3j + 1 lane 32 + j
// (its high hex digit), lane 3j + 2 lane 64 + j, the second source's lane j (its low one).
constexpr std::array<std::uint8_t, 64> kLayout = [] {
    std::array<std::uint8_t, 64> lanes{};
    for (std::size_t q = 0; q < 3 * kEncodeStep; ++q)
        lanes[q] = static_cast<std::uint8_t>(q / 3 + 32 * (q % 3));
    return lanes;
}();

__mmask32 Equal32(__m256i v, char c) {
    return _mm256_cmpeq_epi8_mask(v, _mm256_set1_epi8(c));
}

// A block of up to this many steps is first spelled out in a scratch buffer, all its characters
// one after the other, then copied out line by line with the soft line breaks put in.
constexpr std::size_t kBlockSteps = 32;

// Spells out steps * 21 bytes, each followed by the next, where 12 more can be read, in chars (which holds 3 characters
// a byte and a register more); returns the characters.
std::size_t SpellOut(const unsigned char* bytes, std::size_t steps, char* chars) {
    const __m512i layoutIndex = _mm512_loadu_si512(kLayout.data());
    const __m256i hexDigits =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>("0123456789ABCDEF")));
    std::size_t length = 0;
    // A step loads 33 bytes (plain loads: masked ones that cross a cache line cost more than the
    // rest of the step), uses its 21 and the one after them, and writes 64 bytes.
    for (std::size_t step = 0; step < steps; ++step, bytes += kEncodeStep) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 1));
        const __mmask32 printable =
            _mm256_cmplt_epu8_mask(_mm256_sub_epi8(here, _mm256_set1_epi8(0x21)), _mm256_set1_epi8(0x7E - 0x21 + 1)) &
            ~Equal32(here, '=');
        const __mmask32 lineEnds = Equal32(here, '\r') | Equal32(here, '\n');
        const __mmask32 beforeLineEnd = Equal32(next, '\r') | Equal32(next, '\n');
        const __mmask32 blanks = Equal32(here, '\t') | Equal32(here, ' ');
        const std::uint32_t escaped = ~(printable | lineEnds | (blanks & ~beforeLineEnd)) & kStepBytes;

        const std::uint64_t escapedFirsts = _pdep_u64(escaped, kFirstLanes);
        const std::uint64_t kept = kFirstLanes | escapedFirsts << 1 | escapedFirsts << 2;
        // Each byte's three lanes take from the byte (or "=") and its two hex digits, side by side
        // in two registers.
        const __m256i firsts = _mm256_mask_blend_epi8(escaped, here, _mm256_set1_epi8('='));
        const __m256i highs =
            _mm256_shuffle_epi8(hexDigits, _mm256_and_si256(_mm256_srli_epi16(here, 4), _mm256_set1_epi8(0x0F)));
        const __m256i lows = _mm256_shuffle_epi8(hexDigits, _mm256_and_si256(here, _mm256_set1_epi8(0x0F)));
        const __m512i layout = _mm512_permutex2var_epi8(_mm512_inserti64x4(_mm512_castsi256_si512(firsts), highs, 1),
                                                        layoutIndex, _mm512_castsi256_si512(lows));
        _mm512_storeu_si512(chars + length, _mm512_maskz_compress_epi8(kept, layout));
        length += kEncodeStep + 2 * static_cast<std::size_t>(_mm_popcnt_u32(escaped));
    }
    return length;
}

std::size_t EncodeRun(const unsigned char* bytes, std::size_t count, char*& out, int& lineLength) {
    return EncodeInBlocks<kEncodeStep, kEncodeReach, kBlockSteps>(bytes, count, out, lineLength, SpellOut);
}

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
    // Lanes 0 and 1 (bits 0 and 1) of the step that a token of the step before ends in. Such a
    // lane is never "=", so it starts nothing: the steps do not wait for each other, and only this
    // mask passes from one to the next.
    std::uint64_t carried = 0;
    while (static_cast<std::size_t>(end - p) >= kStepReach) {
        const __m512i here = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        const __m512i afterNext = _mm512_loadu_si512(p + 2);
        __m512i high, low;
        // Every "=" starts a token (hex digits and line ends are never "="): "=" and two hex
        // digits, "=" and one (the byte is its value), "=" and up to two CR or LF (a soft line
        // break), or a lone "=", which vanishes.
        const __mmask64 equals = _mm512_cmpeq_epi8_mask(here, _mm512_set1_epi8('='));
        const __mmask64 firstDigits = equals & HexDigits(next, high);
        const __mmask64 escapes = firstDigits & HexDigits(afterNext, low);
        const __mmask64 oneDigitEscapes = firstDigits & ~escapes;
        const __mmask64 softBreaks = equals & LineEnds(next);
        const __mmask64 vanishing = equals & ~firstDigits & ~softBreaks;

        const __mmask64 droppedSecond = firstDigits | softBreaks;
        const __mmask64 droppedThird = escapes | (softBreaks & LineEnds(afterNext));
        const __mmask64 kept = ~(carried | softBreaks | vanishing | droppedSecond << 1 | droppedThird << 2);

        const __m512i highs = _mm512_and_si512(high, _mm512_set1_epi8(0x0F)); // no carry into the next lane
        const __m512i escapeValues = _mm512_or_si512(_mm512_slli_epi16(highs, 4), low);
        const __m512i values =
            _mm512_mask_blend_epi8(oneDigitEscapes, _mm512_mask_blend_epi8(escapes, here, escapeValues), highs);
        const auto count = static_cast<unsigned>(_mm_popcnt_u64(kept));
        // Every 64 bytes from out lie in text already read: the decoded ones never outrun the
        // characters they come from, and this step's are all loaded. So the store need not be cut.
        _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, values));
        out += count;
        // A token in the last two lanes may end in the next step's first one or two characters.
        carried = droppedSecond >> 63 | droppedThird >> 62;
        p += 64;
    }
    p += std::popcount(carried);
    working = std::string_view(p, static_cast<std::size_t>(end - p));
    return out;
}

} // namespace

const TKernel& Avx512Vbmi2Kernel() {
    static constexpr TKernel kernel{"avx512vbmi2", KernelFamily::Avx512, EncodeRun, DecodeRun};
    return kernel;
}

} // namespace QuotedPrintableKernels
