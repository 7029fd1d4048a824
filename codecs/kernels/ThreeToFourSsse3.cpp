// SPDX-License-Identifier: MIT
// SSSE3 kernel: 12 bytes to 16 characters and back per step. Built with -mssse3 only.
#include "codecs/kernels/Base64RunOffsets.h"
#include "codecs/kernels/X86Kernels.h"

#include <bit>
#include <cstdint>
#include <tmmintrin.h>

namespace ThreeToFourKernels {

namespace {

__m128i Load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// Spreads the 12 bytes at the front of in into 16 six-bit values, one per byte, in output order.
__m128i SplitIntoSextets(__m128i in) {
    // Each group a b c becomes the 32-bit word b a c b, so that every sextet lies in one 16-bit half.
    in = _mm_shuffle_epi8(in, _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
    const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
    return _mm_or_si128(high, low);
}

// alphabet[value] for 16 values below 64, for any alphabet: four 16-entry shuffles, each zeroing
// the lanes that are not in its quarter (a lane whose top bit is set reads 0).
struct TQuarters {
    __m128i quarters[4];

    explicit TQuarters(const char* alphabet)
        : quarters{Load(alphabet), Load(alphabet + 16), Load(alphabet + 32), Load(alphabet + 48)} {}

    __m128i operator()(__m128i values) const {
        __m128i chars = _mm_setzero_si128();
        for (int quarter = 0; quarter < 4; ++quarter) {
            const __m128i index = _mm_adds_epu8(_mm_xor_si128(values, _mm_set1_epi8(static_cast<char>(quarter << 4))),
                                                _mm_set1_epi8(0x70));
            chars = _mm_or_si128(chars, _mm_shuffle_epi8(quarters[quarter], index));
        }
        return chars;
    }
};

// alphabet[value] with one shuffle instead of four, for the alphabets that fit TRunOffsets.
struct TRuns {
    __m128i offsets;

    __m128i operator()(__m128i values) const {
        __m128i classes = _mm_subs_epu8(values, _mm_set1_epi8(51));
        classes = _mm_sub_epi8(classes, _mm_cmpgt_epi8(values, _mm_set1_epi8(25)));
        return _mm_add_epi8(values, _mm_shuffle_epi8(offsets, classes));
    }
};

// Encodes with steps of 16 characters, each handed to write.
template <class LookUp, class Write>
std::size_t EncodeSteps(const unsigned char* in, std::size_t length, const LookUp& lookUp, Write& write) {
    const auto step = [&](__m128i bytes) { write(lookUp(SplitIntoSextets(bytes))); };
    std::size_t done = 0;
    // A step reads 16 bytes and consumes 12, so it needs 4 bytes of data beyond its own. Four steps
    // to a turn of the loop keep its counting from costing as much as the work.
    for (; length - done >= 3 * 12 + 16; done += 4 * 12) {
        step(Load(in + done));
        step(Load(in + done + 12));
        step(Load(in + done + 24));
        step(Load(in + done + 36));
    }
    for (; length - done >= 16; done += 12)
        step(Load(in + done));
    // The last step, with 12 to 15 bytes left, loads the 16 that end with its own and moves them down.
    if (length - done >= 12 && done >= 4) {
        step(_mm_srli_si128(Load(in + done - 4), 4));
        done += 12;
    }
    return done;
}

struct TStore {
    void operator()(char* at, __m128i chars) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), chars); }
    void Last16(char* at, __m128i chars) const { (*this)(at, chars); }
};

template <class Write>
std::size_t EncodeWith(const unsigned char* in, std::size_t length, const char* alphabet, Write& write) {
    if (const TRunOffsets runs(alphabet); runs.fit)
        return EncodeSteps(in, length, TRuns{runs.offsets}, write);
    return EncodeSteps(in, length, TQuarters(alphabet), write);
}

std::size_t Encode(const unsigned char* in, std::size_t length, char* out, const char* alphabet) {
    if (length < 16)
        return 0;
    auto write = [&out](__m128i chars) {
        TStore()(out, chars);
        out += 16;
    };
    return EncodeWith(in, length, alphabet, write);
}

// The 16 characters with the line break at place: those before it, the break, then the others
// moved up by the break's width (the last of them fall out). Two shuffles by tables.
struct TPutBreak {
    __m128i breakChars; // the break's characters at the front
    std::size_t width;

    __m128i operator()(__m128i chars, std::size_t place) const {
        static constexpr TBreakTables<16> tables;
        return _mm_or_si128(_mm_shuffle_epi8(chars, Load(tables.shuffle[width - 1][place / 4])),
                            _mm_shuffle_epi8(breakChars, Load(tables.breakIndex[width - 1][place / 4])));
    }
};

TLinesEncoded EncodeLines(const unsigned char* in, std::size_t length, char* out, const char* alphabet,
                          TLineShape shape, std::size_t column) {
    if (length < 16 || !TakesLines<16>(shape, column))
        return {0, 0, column};
    const bool wide = shape.lineBreak.size() == 2;
    const TPutBreak putBreak{
        _mm_setr_epi8(shape.lineBreak[0], wide ? shape.lineBreak[1] : 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        shape.lineBreak.size()};
    TLineWriter<16, TStore, TPutBreak> write(out, shape, column, TStore(), putBreak);
    const std::size_t done = EncodeWith(in, length, alphabet, write);
    return {done, static_cast<std::size_t>(write.Out() - out), write.Column()};
}

// The shift of each plain character: its high nibble's, but the exception character's, which
// waits in the slot below its high nibble when that slot is free (one compare and one add then
// pick it) and is blended in otherwise.
struct TShiftBySlot {
    __m128i shifts;
    __m128i exceptionChar;

    __m128i operator()(__m128i chars, __m128i high) const {
        return _mm_shuffle_epi8(shifts, _mm_add_epi8(high, _mm_cmpeq_epi8(chars, exceptionChar)));
    }
};
struct TShiftByBlend {
    __m128i shifts;
    __m128i exceptionChar;
    __m128i exceptionShift;

    __m128i operator()(__m128i chars, __m128i high) const {
        const __m128i isException = _mm_cmpeq_epi8(chars, exceptionChar);
        return _mm_or_si128(_mm_andnot_si128(isException, _mm_shuffle_epi8(shifts, high)),
                            _mm_and_si128(isException, exceptionShift));
    }
};

// What a decoding step does to a block of 16 characters.
template <class ShiftOf> struct TBlockDecoding {
    __m128i rows;
    __m128i bits;
    __m128i nibble;
    ShiftOf shiftOf;

    TBlockDecoding(const TDecodeLookups& lookups, const ShiftOf& shift)
        : rows(Load(lookups.lowNibbleRows.data())), bits(Load(lookups.highNibbleBit.data())),
          nibble(_mm_set1_epi8(0x0F)), shiftOf(shift) {}

    __m128i HighNibbles(__m128i chars) const { return _mm_and_si128(_mm_srli_epi16(chars, 4), nibble); }
    // 0xFF in the lanes whose character is not plain. A shuffle reads 0 for a code from 128 up, so
    // the rows need no mask.
    __m128i NotPlain(__m128i chars) const {
        const __m128i plain = _mm_and_si128(_mm_shuffle_epi8(rows, chars), _mm_shuffle_epi8(bits, HighNibbles(chars)));
        return _mm_cmpeq_epi8(plain, _mm_setzero_si128());
    }
    // The 12 bytes of a block's 4 groups, then 4 of scratch.
    __m128i Decoded(__m128i chars) const {
        const __m128i values = _mm_add_epi8(chars, shiftOf(chars, HighNibbles(chars)));
        // Pairs of sextets into 12 bits, pairs of those into 24 bits per 32-bit word.
        const __m128i words =
            _mm_madd_epi16(_mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140)), _mm_set1_epi32(0x00011000));
        return _mm_shuffle_epi8(words, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    }
};

// Mail lines (see X86Kernels.h) from in + done on, one a step: five blocks, the last of which
// overlaps the fourth by one group whose bytes its store writes again. Out of DecodeSteps's way:
// inside it, the registers these steps hold cost its one-line loop a twentieth of its speed.
// Returns how many lines it took; done and out are its own copies, so that DecodeSteps's stay in
// registers.
template <class ShiftOf>
[[gnu::noinline]] std::size_t MailLines(const char* in, std::size_t length, std::size_t done, unsigned char* out,
                                        const TBlockDecoding<ShiftOf> blocks, std::size_t breakWidth) {
    std::size_t lines = 0;
    for (const std::size_t lineSize = kMailLineChars + breakWidth; length - done >= lineSize;
         done += lineSize, out += kMailLineBytes, ++lines) {
        const char* line = in + done;
        const __m128i a = Load(line), b = Load(line + 16), c = Load(line + 32), d = Load(line + 48);
        const __m128i e = Load(line + kMailLineChars - 16);
        const __m128i stops =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(blocks.NotPlain(a), blocks.NotPlain(b)), blocks.NotPlain(c)),
                         _mm_or_si128(blocks.NotPlain(d), blocks.NotPlain(e)));
        if (_mm_movemask_epi8(stops) != 0 || !IsMailBreak(line + kMailLineChars, breakWidth))
            break;
        // Below out + 61, within the line.
        const auto store = [&](std::size_t at, __m128i chars) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), blocks.Decoded(chars));
        };
        store(0, a);
        store(12, b);
        store(24, c);
        store(36, d);
        store(kMailLineBytes - 12, e);
    }
    return lines;
}

template <class ShiftOf>
TDecoded DecodeSteps(const char* in, std::size_t length, unsigned char* out, const TDecodeLookups& lookups,
                     bool skipBlanks, const ShiftOf& shiftOf) {
    const TBlockDecoding<ShiftOf> blockDecoding(lookups, shiftOf);
    const auto notPlain = [&](__m128i chars) { return blockDecoding.NotPlain(chars); };
    const auto decoded = [&](__m128i chars) { return blockDecoding.Decoded(chars); };
    const auto step = [&](__m128i chars) {
        // All below out + 16, that is within what was read.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), decoded(chars));
        out += 12;
    };
    unsigned char* const start = out;
    std::size_t done = 0;
    // Up to a stop; true when the decoding goes on after blanks there.
    const auto blocks = [&] {
        // Two blocks to a turn, checked together with one branch; a turn with a block that is not
        // all plain is left to the single steps below, which stop in that block. (More blocks to a
        // turn run out of registers.)
        for (; length - done >= 32; done += 32) {
            const __m128i first = Load(in + done), second = Load(in + done + 16);
            if (_mm_movemask_epi8(_mm_or_si128(notPlain(first), notPlain(second))) != 0)
                break;
            step(first);
            step(second);
        }
        for (; length - done >= 16; done += 16) {
            const __m128i chars = Load(in + done);
            if (const auto stops = static_cast<std::uint32_t>(_mm_movemask_epi8(notPlain(chars))); stops != 0) {
                alignas(16) unsigned char bytes[16];
                _mm_store_si128(reinterpret_cast<__m128i*>(bytes), decoded(chars));
                return PassStop(bytes, static_cast<std::size_t>(std::countr_zero(stops)), in, length, skipBlanks, done,
                                out);
            }
            step(chars);
        }
        return false;
    };
    while (blocks()) {
        if (const std::size_t breakWidth = MailBreakBefore(in, done); breakWidth != 0) {
            const std::size_t lines = MailLines(in, length, done, out, blockDecoding, breakWidth);
            done += lines * (kMailLineChars + breakWidth);
            out += lines * kMailLineBytes;
        }
    }
    return {done, static_cast<std::size_t>(out - start)};
}

TDecoded Decode(const char* in, std::size_t length, unsigned char* out, const TDecodeLookups& lookups,
                bool skipBlanks) {
    if (!lookups.shiftsFit)
        return {0, 0};
    const __m128i exceptionChar = _mm_set1_epi8(static_cast<char>(lookups.exceptionChar));
    if (lookups.exceptionSlotFree)
        return DecodeSteps(in, length, out, lookups, skipBlanks,
                           TShiftBySlot{Load(lookups.shiftBySlot.data()), exceptionChar});
    return DecodeSteps(in, length, out, lookups, skipBlanks,
                       TShiftByBlend{Load(lookups.shiftByHighNibble.data()), exceptionChar,
                                     _mm_set1_epi8(static_cast<char>(lookups.exceptionShift))});
}

} // namespace

const TKernel& Ssse3Kernel() {
    static constexpr TKernel kernel{"ssse3", KernelFamily::Ssse3, Encode, EncodeLines, Decode};
    return kernel;
}

} // namespace ThreeToFourKernels
