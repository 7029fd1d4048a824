// SPDX-License-Identifier: MIT
// AVX-512 VBMI kernel: 48 bytes to 64 characters and back per step, with byte permutes that take
// any alphabet whole. Built with -mavx512f -mavx512bw -mavx512vbmi only.
#include "codecs/kernels/X86Kernels.h"

#include <bit>
#include <cstdint>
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
// the three data bytes of each 32-bit word, most significant first; for a mail line (see
// lines in Decode), those of the 16 words of its first 64 characters, then those of the last 3
// words of its last 64 (from the second register of a two-register permute).
struct TPermutes {
    alignas(64) char spread[64];
    alignas(64) char gather[64];
    alignas(64) char gatherLine[64];
    // For two mail lines at a time (see pairs in Decode), by the width of their break less one: the
    // characters of the second block without the break (from the second and third blocks), and
    // those of the third block after the ones the second took.
    alignas(64) char joinBreak[2][64];
    alignas(64) char afterJoin[2][64];
    constexpr TPermutes() : spread(), gather(), gatherLine(), joinBreak(), afterJoin() {
        for (int k = 0; k < 16; ++k) {
            spread[4 * k] = static_cast<char>(3 * k + 1);
            spread[4 * k + 1] = static_cast<char>(3 * k);
            spread[4 * k + 2] = static_cast<char>(3 * k + 2);
            spread[4 * k + 3] = static_cast<char>(3 * k + 1);
            for (int j = 0; j < 3; ++j)
                gather[3 * k + j] = static_cast<char>(4 * k + 2 - j);
        }
        for (int i = 0; i < 48; ++i)
            gatherLine[i] = gather[i];
        for (int i = 48; i < 57; ++i)
            gatherLine[i] = static_cast<char>(64 + gather[i - 9]);
        for (int width = 1; width <= 2; ++width) {
            for (int i = 0; i < 64; ++i) {
                joinBreak[width - 1][i] = static_cast<char>(i < 12 ? i : i + width);
                afterJoin[width - 1][i] = static_cast<char>(i < 24 ? i + width : 0);
            }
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

// Encodes with steps of 64 characters, each handed to write.
template <class Write>
std::size_t EncodeSteps(const unsigned char* in, std::size_t length, const char* alphabet, Write& write) {
    const __m512i spread = _mm512_load_si512(kPermutes.spread);
    const __m512i table = _mm512_loadu_si512(alphabet);
    std::size_t done = 0;
    // Whole 64-byte loads, of which a step uses the first 48, while they stay inside in[0, length).
    for (; length - done >= 64; done += 48)
        write(EncodeStep(_mm512_loadu_si512(in + done), spread, table));
    // The last 48 to 63 bytes: a masked load reads exactly the 48 the step consumes. Masked loads
    // run at a fraction of the speed of whole ones, so only this step has one.
    if (length - done >= 48) {
        write(EncodeStep(_mm512_maskz_loadu_epi8(kLow48, in + done), spread, table));
        done += 48;
    }
    return done;
}

struct TStore {
    void operator()(char* at, __m512i chars) const { _mm512_storeu_si512(at, chars); }
    void Last16(char* at, __m512i chars) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm512_extracti32x4_epi32(chars, 3));
    }
};

std::size_t Encode(const unsigned char* in, std::size_t length, char* out, const char* alphabet) {
    auto write = [&out](__m512i chars) {
        TStore()(out, chars);
        out += 64;
    };
    return EncodeSteps(in, length, alphabet, write);
}

// The 64 characters with the line break at place: those before it, the break, then the others
// moved up by the break's width (the last of them fall out). One two-register permute by a table.
struct TPutBreak {
    __m512i breakChars; // the break's characters at the front
    std::size_t width;

    __m512i operator()(__m512i chars, std::size_t place) const {
        static constexpr TBreakTables<64> tables;
        return _mm512_permutex2var_epi8(chars, _mm512_load_si512(tables.permute[width - 1][place / 4]), breakChars);
    }
};

TLinesEncoded EncodeLines(const unsigned char* in, std::size_t length, char* out, const char* alphabet,
                          TLineShape shape, std::size_t column) {
    if (!TakesLines<64>(shape, column))
        return {0, 0, column};
    const char second = shape.lineBreak.size() == 2 ? shape.lineBreak[1] : 0;
    const TPutBreak putBreak{
        _mm512_castsi128_si512(_mm_setr_epi8(shape.lineBreak[0], second, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)),
        shape.lineBreak.size()};
    TLineWriter<64, TStore, TPutBreak> write(out, shape, column, TStore(), putBreak);
    const std::size_t done = EncodeSteps(in, length, alphabet, write);
    return {done, static_cast<std::size_t>(write.Out() - out), write.Column()};
}

TDecoded Decode(const char* in, std::size_t length, unsigned char* out, const TDecodeLookups& lookups,
                bool skipBlanks) {
    // Codes 0 to 127 in two 64-entry halves; bit 6 of a code picks the half.
    const __m512i lowHalf = _mm512_loadu_si512(lookups.plainValues.data());
    const __m512i highHalf = _mm512_loadu_si512(lookups.plainValues.data() + 64);
    const __m512i gather = _mm512_load_si512(kPermutes.gather);
    // Pairs of sextets into 12 bits, pairs of those into 24 bits per 32-bit word.
    const auto words = [](__m512i values) {
        return _mm512_madd_epi16(_mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140)),
                                 _mm512_set1_epi32(0x00011000));
    };
    // The 48 bytes of a block's 16 groups, then 16 of scratch.
    const auto decoded = [&](__m512i values) { return _mm512_permutexvar_epi8(gather, words(values)); };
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
    // Mail lines, two at a time, from three blocks, the first of which ends 12 characters before the
    // first line's break: the characters of the second block with that break taken out, and the
    // first 2 or 1 of the third, make the next 16 groups, the rest of the second line the last 6.
    // Its break ends the third block's characters in use (24 plus twice the break's width).
    const auto pairs = [&](std::size_t breakWidth, std::size_t lineSize) {
        const __m512i joinBreak = _mm512_load_si512(kPermutes.joinBreak[breakWidth - 1]);
        const __m512i afterJoin = _mm512_load_si512(kPermutes.afterJoin[breakWidth - 1]);
        const std::uint64_t breakBits = (std::uint64_t{1} << breakWidth) - 1;
        const std::uint64_t firstBreak = breakBits << 12, secondBreak = breakBits << (24 + breakWidth);
        const std::uint64_t thirdInUse = (std::uint64_t{1} << (24 + 2 * breakWidth)) - 1;
        for (; length - done >= 3 * 64; done += 2 * lineSize, out += 2 * kMailLineBytes) {
            const __m512i a = _mm512_loadu_si512(in + done), b = _mm512_loadu_si512(in + done + 64),
                          c = _mm512_loadu_si512(in + done + 128);
            const __m512i aValues = _mm512_permutex2var_epi8(lowHalf, a, highHalf);
            const __m512i bValues = _mm512_permutex2var_epi8(lowHalf, b, highHalf);
            const __m512i cValues = _mm512_permutex2var_epi8(lowHalf, c, highHalf);
            const __mmask64 aStops = _mm512_movepi8_mask(_mm512_or_si512(aValues, a));
            const __mmask64 bStops = _mm512_movepi8_mask(_mm512_or_si512(bValues, b));
            const __mmask64 cStops = _mm512_movepi8_mask(_mm512_or_si512(cValues, c));
            if ((aStops | (bStops ^ firstBreak) | ((cStops & thirdInUse) ^ secondBreak)) != 0 ||
                !IsMailBreak(in + done + kMailLineChars, breakWidth) ||
                !IsMailBreak(in + done + lineSize + kMailLineChars, breakWidth))
                return;
            const __m512i joined = _mm512_permutex2var_epi8(bValues, joinBreak, cValues);
            const __m512i last = _mm512_permutexvar_epi8(afterJoin, cValues);
            const __m512i aWords = words(aValues), joinedWords = words(joined), lastWords = words(last);
            // Below out + 128, within the lines: of the last 6 groups' bytes only the lower half of
            // the register is stored.
            _mm512_storeu_si512(out, _mm512_permutexvar_epi8(gather, aWords));
            _mm512_storeu_si512(out + 48, _mm512_permutexvar_epi8(gather, joinedWords));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 96),
                                _mm512_castsi512_si256(_mm512_permutexvar_epi8(gather, lastWords)));
        }
    };
    // Then the lines one at a time: the line's first 64 characters and its last 64, which overlap by
    // 13 groups; one permute takes the line's 57 bytes from both, one store writes them.
    const __m512i gatherLine = _mm512_load_si512(kPermutes.gatherLine);
    const auto lines = [&](std::size_t breakWidth) {
        if (breakWidth == 0)
            return;
        const std::size_t lineSize = kMailLineChars + breakWidth;
        pairs(breakWidth, lineSize);
        for (; length - done >= lineSize; done += lineSize, out += kMailLineBytes) {
            const __m512i head = _mm512_loadu_si512(in + done);
            const __m512i tail = _mm512_loadu_si512(in + done + kMailLineChars - 64);
            const __m512i headValues = _mm512_permutex2var_epi8(lowHalf, head, highHalf);
            const __m512i tailValues = _mm512_permutex2var_epi8(lowHalf, tail, highHalf);
            const __m512i either =
                _mm512_or_si512(_mm512_or_si512(headValues, head), _mm512_or_si512(tailValues, tail));
            if (_mm512_movepi8_mask(either) != 0 || !IsMailBreak(in + done + kMailLineChars, breakWidth))
                return;
            // Below out + 64, within the line.
            _mm512_storeu_si512(out, _mm512_permutex2var_epi8(words(headValues), gatherLine, words(tailValues)));
        }
    };
    while (blocks())
        lines(MailBreakBefore(in, done));
    return {done, static_cast<std::size_t>(out - start)};
}

} // namespace

const TKernel& Avx512VbmiKernel() {
    static constexpr TKernel kernel{"avx512vbmi", KernelFamily::Avx512, Encode, EncodeLines, Decode};
    return kernel;
}

} // namespace ThreeToFourKernels
