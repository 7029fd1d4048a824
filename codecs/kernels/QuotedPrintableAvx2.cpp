// SPDX-License-Identifier: MIT
// Quoted-printable with AVX2 alone. Encoding: 16 bytes a step in two groups of eight; a table read by
// a group's escape mask places its characters (the byte, or "=" and two hex digits) with one
// 32-byte shuffle; the soft line breaks go in as a block's characters are copied out. Decoding: 64
// characters a step; masks find every kind of "=" token, and tables read by the keep mask of eight
// lanes pack the kept characters and the escapes' values.
#include "codecs/kernels/X86Kernels.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace QuotedPrintableKernels {

namespace {

__m128i Load128(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}
__m256i Load256(const void* at) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}
__m128i Equal(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
__m256i Equal(__m256i v, char c) {
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}
// Lanes of v not above limit, as unsigned bytes.
__m128i AtMost(__m128i v, char limit) {
    return _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(limit)), v);
}
std::uint32_t Bits(__m256i lanes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
}

// ---- Encoding

constexpr std::size_t kEncodeStep = 16;
constexpr std::size_t kGroup = 8;
// A lane of a group layout with its top bit set takes "=".
constexpr std::uint8_t kEqualsLane = 0x80;

// The characters of a group of eight bytes, by its escape mask (bit i: byte i is escaped), as a
// shuffle of the group's pool: lanes 0 to 7 hold each byte, or its high hex digit if it is escaped,
// and lanes 8 to 15 its low hex digit. The pool stands in both halves of a 256-bit register, so
// lanes 16 to 23 of the layout may take from it too.
constexpr std::array<std::array<std::uint8_t, 32>, 256> kGroupLayouts = [] {
    std::array<std::array<std::uint8_t, 32>, 256> layouts{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        std::size_t lane = 0;
        for (std::uint8_t i = 0; i < kGroup; ++i) {
            if (mask >> i & 1) {
                layouts[mask][lane++] = kEqualsLane;
                layouts[mask][lane++] = i;
                layouts[mask][lane++] = static_cast<std::uint8_t>(kGroup + i);
            } else {
                layouts[mask][lane++] = i;
            }
        }
    }
    return layouts;
}();

// The characters a group of eight bytes gives, by its escape mask.
constexpr std::array<std::uint8_t, 256> kGroupLengths = [] {
    std::array<std::uint8_t, 256> lengths{};
    for (unsigned mask = 0; mask < 256; ++mask)
        lengths[mask] = static_cast<std::uint8_t>(kGroup + 2 * static_cast<unsigned>(std::popcount(mask)));
    return lengths;
}();

// A block of up to this many steps is first spelled out in a scratch buffer, all its characters
// one after the other, then copied out line by line with the soft line breaks put in.
constexpr std::size_t kBlockSteps = 32;

// The escape mask of 16 bytes (bit i: here[i] becomes "=" and two hex digits); next holds the byte
// after each. Also gives the lanes that stay as they are.
std::uint32_t EscapedBytes(__m128i here, __m128i next, __m128i& literal) {
    const __m128i printable = AtMost(_mm_sub_epi8(here, _mm_set1_epi8(0x21)), 0x7E - 0x21);
    const __m128i lineEnds = _mm_or_si128(Equal(here, '\r'), Equal(here, '\n'));
    const __m128i beforeLineEnd = _mm_or_si128(Equal(next, '\r'), Equal(next, '\n'));
    const __m128i blanks = _mm_or_si128(Equal(here, '\t'), Equal(here, ' '));
    literal = _mm_or_si128(_mm_andnot_si128(Equal(here, '='), printable),
                           _mm_or_si128(lineEnds, _mm_andnot_si128(beforeLineEnd, blanks)));
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(literal)) & 0xFFFF;
}

// Writes the characters of one group (up to 24, then junk up to 32 bytes) to to and returns how
// many there are.
unsigned WriteGroup(char* to, __m128i pool, unsigned mask) {
    const __m256i layout = _mm256_load_si256(reinterpret_cast<const __m256i*>(kGroupLayouts[mask].data()));
    const __m256i chars = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(pool), layout);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(chars, _mm256_set1_epi8('='), layout));
    return kGroupLengths[mask];
}

// Spells out steps * 16 bytes, each followed by the next, in chars; returns the characters.
std::size_t SpellOut(const unsigned char* bytes, std::size_t steps, char* chars) {
    const __m128i hexDigits = Load128("0123456789ABCDEF");
    std::size_t length = 0;
    // A step reads its 16 bytes and the one after them.
    for (std::size_t step = 0; step < steps; ++step, bytes += kEncodeStep) {
        const __m128i here = Load128(bytes);
        __m128i literal;
        const std::uint32_t escaped = EscapedBytes(here, Load128(bytes + 1), literal);
        const __m128i high = _mm_shuffle_epi8(hexDigits, _mm_and_si128(_mm_srli_epi16(here, 4), _mm_set1_epi8(0x0F)));
        const __m128i low = _mm_shuffle_epi8(hexDigits, _mm_and_si128(here, _mm_set1_epi8(0x0F)));
        const __m128i bytesOrHigh = _mm_blendv_epi8(high, here, literal);
        length += WriteGroup(chars + length, _mm_unpacklo_epi64(bytesOrHigh, low), escaped & 0xFF);
        length += WriteGroup(chars + length, _mm_unpackhi_epi64(bytesOrHigh, low), escaped >> 8);
    }
    return length;
}

std::size_t EncodeRun(const unsigned char* bytes, std::size_t count, char*& out, int& lineLength) {
    // A step reads its 16 bytes and the one after them.
    return EncodeInBlocks<kEncodeStep, kEncodeStep + 1, kBlockSteps>(bytes, count, out, lineLength, SpellOut);
}

// ---- Decoding

// A step reads its 64 characters and the two after them, where an escape or a soft line break
// that starts in the step may end.
constexpr std::size_t kDecodeStep = 64;
constexpr std::size_t kStepReach = kDecodeStep + 2;

// The lanes of eight kept by a mask, packed to the front: a shuffle for each keep mask, for lanes 0
// to 7 of a 128-bit half (kPackings[0]) and for its lanes 8 to 15 (kPackings[1]).
constexpr std::array<std::array<std::uint64_t, 256>, 2> kPackings = [] {
    std::array<std::array<std::uint64_t, 256>, 2> packings{};
    for (unsigned upper = 0; upper < 2; ++upper) {
        for (unsigned mask = 0; mask < 256; ++mask) {
            unsigned slot = 0;
            for (unsigned lane = 0; lane < 8; ++lane)
                if (mask >> lane & 1)
                    packings[upper][mask] |= std::uint64_t{8 * upper + lane} << (8 * slot++);
        }
    }
    return packings;
}();

__m256i LineEnds(__m256i v) {
    return _mm256_or_si256(Equal(v, '\r'), Equal(v, '\n'));
}

// A 128-bit table in both halves of a register, for shuffles that look up a lane's low four bits.
__m256i Table(const char (&entries)[17]) {
    return _mm256_broadcastsi128_si256(Load128(entries));
}

// The value of v's lanes that hold a hex digit (other lanes get junk): the smaller of what the lane
// would be as a digit and as a letter, since the other reading wraps around past 0x7F.
__m256i HexValues(__m256i v, __m256i lowered) {
    return _mm256_min_epu8(_mm256_sub_epi8(v, _mm256_set1_epi8('0')),
                           _mm256_sub_epi8(lowered, _mm256_set1_epi8('a' - 10)));
}

// The lanes of v that hold a hex digit (0-9, A-F, a-f), with their values in values. A lane is one
// when its value, spelt as a lowercase digit, gives back the lane turned to lowercase: the value of
// any other byte is above 15 (a shuffle index above 0x7F gives 0, which no lane turned to
// lowercase is) or spells another character.
__m256i HexDigits(__m256i v, __m256i& values) {
    const __m256i lowered = _mm256_or_si256(v, _mm256_set1_epi8(0x20));
    values = HexValues(v, lowered);
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(Table("0123456789abcdef"), values), lowered);
}

bool IsHexDigit(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<unsigned char>(byte - '0') < 10 || static_cast<unsigned char>((byte | 0x20) - 'a') < 6;
}

// What 32 lanes (bit i: lane i) hold at their position and the next, and each lane's value for
// when it is kept: the character, or for an "=" the byte of "=" and two hex digits. What lies two
// lanes on is told by the masks of the next lane, moved down.
struct THalf {
    std::uint32_t equals, nextDigits, nextLineEnds;
    __m256i values;
};

// Always inlined, as Pack is: called, they would pass their registers through memory, which costs
// more than the rest of a step.
[[gnu::always_inline]] inline THalf ReadHalf(const char* p) {
    const __m256i here = Load256(p), next = Load256(p + 1);
    __m256i high;
    const __m256i equals = Equal(here, '=');
    const __m256i nextDigits = HexDigits(next, high);
    // Sixteen times the high digit, looked up; the low digit, where it is one, is read like it.
    const __m256i afterNext = Load256(p + 2);
    const __m256i escapeValues = _mm256_or_si256(
        _mm256_shuffle_epi8(Table("\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90\xA0\xB0\xC0\xD0\xE0\xF0"), high),
        HexValues(afterNext, _mm256_or_si256(afterNext, _mm256_set1_epi8(0x20))));
    return {Bits(equals), Bits(nextDigits), Bits(LineEnds(next)), _mm256_blendv_epi8(here, escapeValues, equals)};
}

// Gives each "=" of lanes (bit i: lane i of the 64 at p) that one hex digit follows the digit's
// value in values: ReadHalf reckons with two. The encoder never writes such escapes, so they may
// take the long way round, through memory.
[[gnu::noinline]] void TakeSingleDigits(const char* p, std::uint64_t lanes, __m256i& front, __m256i& back) {
    alignas(32) std::array<char, 64> values;
    _mm256_store_si256(reinterpret_cast<__m256i*>(values.data()), front);
    _mm256_store_si256(reinterpret_cast<__m256i*>(values.data() + 32), back);
    for (; lanes != 0; lanes &= lanes - 1) {
        const auto lane = static_cast<std::size_t>(std::countr_zero(lanes));
        const char digit = p[lane + 1];
        values[lane] = static_cast<char>(digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
    }
    front = _mm256_load_si256(reinterpret_cast<const __m256i*>(values.data()));
    back = _mm256_load_si256(reinterpret_cast<const __m256i*>(values.data() + 32));
}

// How many lanes of eight a keep mask keeps.
constexpr std::array<std::uint8_t, 256> kKeptCounts = [] {
    std::array<std::uint8_t, 256> counts{};
    for (unsigned mask = 0; mask < 256; ++mask)
        counts[mask] = static_cast<std::uint8_t>(std::popcount(mask));
    return counts;
}();

// Packs the lanes of values that keep (bit i: lane i) names to the front of to, eight lanes at a
// time; writes up to 8 bytes past the packed ones, never more than 32 in all. Returns how many it
// packed.
[[gnu::always_inline]] inline unsigned Pack(__m256i values, std::uint32_t keep, char* to) {
    const auto packing = [keep](unsigned eights) {
        return static_cast<long long>(kPackings[eights % 2][keep >> (8 * eights) & 0xFF]);
    };
    // The shuffle stays within each 128-bit half.
    const __m256i packed =
        _mm256_shuffle_epi8(values, _mm256_setr_epi64x(packing(0), packing(1), packing(2), packing(3)));
    const __m128i front = _mm256_castsi256_si128(packed), back = _mm256_extracti128_si256(packed, 1);
    // movhps through its unaligned form: the double store of _mm_storeh_pd would claim an 8-byte
    // alignment that these places do not have.
    const auto storeHigh = [](char* at, __m128i eights) {
        _mm_storeh_pi(reinterpret_cast<__m64*>(at), _mm_castsi128_ps(eights));
    };
    unsigned length = 0;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), front);
    length += kKeptCounts[keep & 0xFF];
    storeHigh(to + length, front);
    length += kKeptCounts[keep >> 8 & 0xFF];
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + length), back);
    length += kKeptCounts[keep >> 16 & 0xFF];
    storeHigh(to + length, back);
    return length + kKeptCounts[keep >> 24];
}

char* DecodeRun(std::string_view& working, char* out) {
    const char* p = working.data();
    const char* const end = p + working.size();
    // Lanes 0 and 1 (bits 0 and 1) of the step that a token of the step before ends in. Such a
    // lane is never "=", so it starts nothing: the steps do not wait for each other, and only this
    // mask passes from one to the next.
    std::uint64_t carried = 0;
    while (static_cast<std::size_t>(end - p) >= kStepReach) {
        THalf front = ReadHalf(p), back = ReadHalf(p + 32);
        const auto join = [](std::uint32_t low, std::uint32_t high) { return std::uint64_t{high} << 32 | low; };
        const std::uint64_t nextDigits = join(front.nextDigits, back.nextDigits);
        const std::uint64_t nextLineEnds = join(front.nextLineEnds, back.nextLineEnds);
        // Two lanes on: one lane on, moved down, and the step's last character.
        const char last = p[kStepReach - 1];
        const std::uint64_t afterNextDigits = nextDigits >> 1 | std::uint64_t{IsHexDigit(last)} << 63;
        const std::uint64_t afterNextLineEnds = nextLineEnds >> 1 | std::uint64_t{last == '\r' || last == '\n'} << 63;
        // Every "=" starts a token (hex digits and line ends are never "="): "=" and two hex
        // digits, "=" and one (the byte is its value), "=" and up to two CR or LF (a soft line
        // break), or a lone "=", which vanishes.
        const std::uint64_t equals = join(front.equals, back.equals);
        const std::uint64_t firstDigits = equals & nextDigits;
        const std::uint64_t escapes = firstDigits & afterNextDigits;
        const std::uint64_t softBreaks = equals & nextLineEnds;
        const std::uint64_t vanishing = equals & ~firstDigits & ~softBreaks;
        const std::uint64_t droppedSecond = firstDigits | softBreaks;
        const std::uint64_t droppedThird = escapes | (softBreaks & afterNextLineEnds);
        const std::uint64_t kept = ~(carried | softBreaks | vanishing | droppedSecond << 1 | droppedThird << 2);
        if (const std::uint64_t singleDigits = firstDigits & ~escapes) [[unlikely]]
            TakeSingleDigits(p, singleDigits, front.values, back.values);

        // Every eight lanes' store ends at most 8 bytes past the lanes kept before them, so a step
        // writes within 64 bytes from out, over text already read: out never runs ahead of p.
        unsigned length = Pack(front.values, static_cast<std::uint32_t>(kept), out);
        length += Pack(back.values, static_cast<std::uint32_t>(kept >> 32), out + length);
        out += length;
        // A token in the last two lanes may end in the next step's first one or two characters.
        carried = droppedSecond >> 63 | droppedThird >> 62;
        p += kDecodeStep;
    }
    p += std::popcount(carried);
    working = std::string_view(p, static_cast<std::size_t>(end - p));
    return out;
}

} // namespace

const TKernel& Avx2Kernel() {
    static constexpr TKernel kernel{"avx2", KernelFamily::Avx2, EncodeRun, DecodeRun};
    return kernel;
}

} // namespace QuotedPrintableKernels
