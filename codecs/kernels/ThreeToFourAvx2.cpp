// SPDX-License-Identifier: MIT
// AVX2 kernel: 24 bytes to 32 characters and back per step. Built with -mavx2 only.
#include "codecs/kernels/Base64RunOffsets.h"
#include "codecs/kernels/X86Kernels.h"

#include <bit>
#include <cstdint>
#include <immintrin.h>

namespace ThreeToFourKernels {

namespace {

__m128i Load128(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}
__m256i Broadcast(const void* at) {
    return _mm256_broadcastsi128_si256(Load128(at));
}

// Spreads the 24 bytes at offsets 4 to 27 of window (12 per 128-bit lane: 4 to 15 of the low lane,
// 0 to 11 of the high one) into 32 six-bit values, one per byte, in output order.
__m256i SplitIntoSextets(__m256i window) {
    // Each group a b c becomes the 32-bit word b a c b, so that every sextet lies in one 16-bit half.
    const __m256i in =
        _mm256_shuffle_epi8(window, _mm256_setr_epi8(5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 14, 13, 15, 14, //
                                                     1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    const __m256i high =
        _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
    const __m256i low =
        _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
    return _mm256_or_si256(high, low);
}

// alphabet[value] for 32 values below 64, for any alphabet: four 16-entry shuffles; bits 4 and 5
// of the value, moved to the top of their byte, pick among them.
struct TQuarters {
    __m256i quarters[4];

    explicit TQuarters(const char* alphabet)
        : quarters{Broadcast(alphabet), Broadcast(alphabet + 16), Broadcast(alphabet + 32), Broadcast(alphabet + 48)} {}

    __m256i operator()(__m256i values) const {
        const __m256i bit4 = _mm256_slli_epi16(values, 3);
        const __m256i bit5 = _mm256_slli_epi16(values, 2);
        const __m256i first = _mm256_blendv_epi8(_mm256_shuffle_epi8(quarters[0], values),
                                                 _mm256_shuffle_epi8(quarters[1], values), bit4);
        const __m256i second = _mm256_blendv_epi8(_mm256_shuffle_epi8(quarters[2], values),
                                                  _mm256_shuffle_epi8(quarters[3], values), bit4);
        return _mm256_blendv_epi8(first, second, bit5);
    }
};

// alphabet[value] with one shuffle, for the alphabets that fit TRunOffsets.
struct TRuns {
    __m256i offsets;

    __m256i operator()(__m256i values) const {
        __m256i classes = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
        classes = _mm256_sub_epi8(classes, _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
        return _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, classes));
    }
};

// Encodes with steps of 32 characters, each handed to write.
template <class LookUp, class Write>
std::size_t EncodeSteps(const unsigned char* in, std::size_t length, const LookUp& lookUp, Write& write) {
    const auto step = [&](__m256i window) { write(lookUp(SplitIntoSextets(window))); };
    // A step consumes 24 bytes from one 32-byte load that starts 4 bytes before them and so reads 4
    // bytes beyond them. The first step loads in[0, 32) and moves it up by 4 bytes instead; the
    // last, with 24 to 27 bytes left, loads the 32 that end with its own and moves them down.
    step(_mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)),
                                     _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)));
    const auto window = [&](std::size_t at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at - 4));
    };
    std::size_t done = 24;
    // Four steps to a turn of the loop keep its counting from costing as much as the work.
    for (; length - done >= 3 * 24 + 28; done += 4 * 24) {
        step(window(done));
        step(window(done + 24));
        step(window(done + 48));
        step(window(done + 72));
    }
    for (; length - done >= 28; done += 24)
        step(window(done));
    if (length - done >= 24) {
        step(_mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done - 8)),
                                         _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7)));
        done += 24;
    }
    return done;
}

struct TStore {
    void operator()(char* at, __m256i chars) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), chars); }
    void Last16(char* at, __m256i chars) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_extracti128_si256(chars, 1));
    }
};

// Needs length >= 32.
template <class Write>
std::size_t EncodeWith(const unsigned char* in, std::size_t length, const char* alphabet, Write& write) {
    if (const TRunOffsets runs(alphabet); runs.fit)
        return EncodeSteps(in, length, TRuns{_mm256_broadcastsi128_si256(runs.offsets)}, write);
    return EncodeSteps(in, length, TQuarters(alphabet), write);
}

std::size_t Encode(const unsigned char* in, std::size_t length, char* out, const char* alphabet) {
    if (length < 32)
        return 0;
    auto write = [&out](__m256i chars) {
        TStore()(out, chars);
        out += 32;
    };
    return EncodeWith(in, length, alphabet, write);
}

// The 32 characters with the line break at place: those before it, the break, then the others
// moved up by the break's width (the last of them fall out), by tables.
struct TPutBreak {
    __m256i breakChars; // the break's characters over and over, the first at even places
    std::size_t width;

    __m256i operator()(__m256i chars, std::size_t place) const {
        static constexpr TBreakTables<32> tables;
        const auto row = [&](const char(&table)[2][8][32]) {
            return _mm256_load_si256(reinterpret_cast<const __m256i*>(table[width - 1][place / 4]));
        };
        // Moved up across the two 128-bit lanes: the low lane's last bytes go to the high lane.
        const __m256i lowLaneUp = _mm256_permute2x128_si256(chars, chars, 0x08);
        const __m256i moved =
            width == 2 ? _mm256_alignr_epi8(chars, lowLaneUp, 14) : _mm256_alignr_epi8(chars, lowLaneUp, 15);
        // The break's place is even, so breakChars has its characters there already.
        const __m256i kept = _mm256_blendv_epi8(moved, chars, row(tables.before));
        return _mm256_blendv_epi8(kept, breakChars, row(tables.onBreak));
    }
};

TLinesEncoded EncodeLines(const unsigned char* in, std::size_t length, char* out, const char* alphabet,
                          TLineShape shape, std::size_t column) {
    if (length < 32 || !TakesLines<32>(shape, column))
        return {0, 0, column};
    const auto first = static_cast<unsigned char>(shape.lineBreak[0]);
    const auto second = static_cast<unsigned char>(shape.lineBreak.size() == 2 ? shape.lineBreak[1] : first);
    const TPutBreak putBreak{_mm256_set1_epi16(static_cast<short>(second << 8 | first)), shape.lineBreak.size()};
    TLineWriter<32, TStore, TPutBreak> write(out, shape, column, TStore(), putBreak);
    const std::size_t done = EncodeWith(in, length, alphabet, write);
    return {done, static_cast<std::size_t>(write.Out() - out), write.Column()};
}

// The shift of each plain character: its high nibble's, but the exception character's, which
// waits in the slot below its high nibble when that slot is free (one compare and one add then
// pick it) and is blended in otherwise.
struct TShiftBySlot {
    __m256i shifts;
    __m256i exceptionChar;

    __m256i operator()(__m256i chars, __m256i high) const {
        return _mm256_shuffle_epi8(shifts, _mm256_add_epi8(high, _mm256_cmpeq_epi8(chars, exceptionChar)));
    }
};
struct TShiftByBlend {
    __m256i shifts;
    __m256i exceptionChar;
    __m256i exceptionShift;

    __m256i operator()(__m256i chars, __m256i high) const {
        return _mm256_blendv_epi8(_mm256_shuffle_epi8(shifts, high), exceptionShift,
                                  _mm256_cmpeq_epi8(chars, exceptionChar));
    }
};

// What a decoding step does to a block of 32 characters.
template <class ShiftOf> struct TBlockDecoding {
    __m256i rows;
    __m256i bits;
    __m256i nibble;
    __m256i packBytes;
    __m256i packLanes;
    ShiftOf shiftOf;

    TBlockDecoding(const TDecodeLookups& lookups, const ShiftOf& shift)
        : rows(Broadcast(lookups.lowNibbleRows.data())), bits(Broadcast(lookups.highNibbleBit.data())),
          nibble(_mm256_set1_epi8(0x0F)),
          packBytes(_mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, //
                                     2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)),
          packLanes(_mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7)), shiftOf(shift) {}

    __m256i HighNibbles(__m256i chars) const { return _mm256_and_si256(_mm256_srli_epi16(chars, 4), nibble); }
    // 0xFF in the lanes whose character is not plain. A shuffle reads 0 for a code from 128 up, so
    // the rows need no mask.
    __m256i NotPlain(__m256i chars) const {
        const __m256i plain =
            _mm256_and_si256(_mm256_shuffle_epi8(rows, chars), _mm256_shuffle_epi8(bits, HighNibbles(chars)));
        return _mm256_cmpeq_epi8(plain, _mm256_setzero_si256());
    }
    // The 12 bytes of each 128-bit lane's 4 groups, then 4 of scratch.
    __m256i LaneBytes(__m256i chars) const {
        const __m256i values = _mm256_add_epi8(chars, shiftOf(chars, HighNibbles(chars)));
        // Pairs of sextets into 12 bits, pairs of those into 24 bits per 32-bit word.
        const __m256i words = _mm256_madd_epi16(_mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140)),
                                                _mm256_set1_epi32(0x00011000));
        return _mm256_shuffle_epi8(words, packBytes);
    }
    // The 24 bytes of a block's 8 groups, then 8 of scratch.
    __m256i Decoded(__m256i chars) const { return _mm256_permutevar8x32_epi32(LaneBytes(chars), packLanes); }
};

std::uint32_t Lanes(__m256i notPlainLanes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(notPlainLanes));
}

// Mail lines (see X86Kernels.h) from in + done on; returns how many it took. Out of DecodeSteps's
// way, with its own copies of done and out: inside it, the registers these steps hold slowed its
// one-line loop.
template <class ShiftOf>
[[gnu::noinline]] std::size_t MailLines(const char* in, std::size_t length, std::size_t done, unsigned char* out,
                                        const TBlockDecoding<ShiftOf> blocks, std::size_t breakWidth) {
    const auto load = [&](std::size_t at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at)); };
    const auto store = [&](std::size_t at, __m256i bytes) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), bytes);
    };
    const std::size_t lineSize = kMailLineChars + breakWidth;
    std::size_t lines = 0;
    // Two lines at a time: the first 64 characters of each in two blocks, the last 12 of both in one,
    // a line's in each 128-bit lane (with the 4 characters after them, which the check leaves out).
    for (; length - done >= lineSize + 80; done += 2 * lineSize, out += 2 * kMailLineBytes, lines += 2) {
        const std::size_t next = done + lineSize;
        const __m256i a = load(done), b = load(done + 32), c = load(next), d = load(next + 32);
        const __m256i ends =
            _mm256_inserti128_si256(_mm256_castsi128_si256(Load128(in + done + 64)), Load128(in + next + 64), 1);
        const __m256i stops = _mm256_or_si256(_mm256_or_si256(blocks.NotPlain(a), blocks.NotPlain(b)),
                                              _mm256_or_si256(blocks.NotPlain(c), blocks.NotPlain(d)));
        if ((Lanes(stops) | (Lanes(blocks.NotPlain(ends)) & 0x0FFF0FFF)) != 0 ||
            !IsMailBreak(in + done + kMailLineChars, breakWidth) ||
            !IsMailBreak(in + next + kMailLineChars, breakWidth))
            break;
        // Below out + 121, within the lines; each line's end before the next line's start.
        const __m256i endBytes = blocks.LaneBytes(ends);
        store(0, blocks.Decoded(a));
        store(24, blocks.Decoded(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 48), _mm256_castsi256_si128(endBytes));
        store(kMailLineBytes, blocks.Decoded(c));
        store(kMailLineBytes + 24, blocks.Decoded(d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kMailLineBytes + 48), _mm256_extracti128_si256(endBytes, 1));
    }
    // Then one at a time: three blocks, the last of which overlaps the second by 5 groups whose bytes
    // its store writes again.
    for (; length - done >= lineSize; done += lineSize, out += kMailLineBytes, ++lines) {
        const __m256i first = load(done), second = load(done + 32), last = load(done + kMailLineChars - 32);
        const __m256i stops =
            _mm256_or_si256(_mm256_or_si256(blocks.NotPlain(first), blocks.NotPlain(second)), blocks.NotPlain(last));
        if (Lanes(stops) != 0 || !IsMailBreak(in + done + kMailLineChars, breakWidth))
            break;
        // Below out + 65, within the line.
        store(0, blocks.Decoded(first));
        store(24, blocks.Decoded(second));
        store(kMailLineBytes - 24, blocks.Decoded(last));
    }
    return lines;
}

template <class ShiftOf>
TDecoded DecodeSteps(const char* in, std::size_t length, unsigned char* out, const TDecodeLookups& lookups,
                     bool skipBlanks, const ShiftOf& shiftOf) {
    const TBlockDecoding<ShiftOf> blockDecoding(lookups, shiftOf);
    const auto load = [&](std::size_t at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at)); };
    const auto notPlain = [&](__m256i chars) { return blockDecoding.NotPlain(chars); };
    const auto decoded = [&](__m256i chars) { return blockDecoding.Decoded(chars); };
    const auto step = [&](__m256i chars) {
        // All below out + 32, that is within what was read.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), decoded(chars));
        out += 24;
    };
    unsigned char* const start = out;
    std::size_t done = 0;
    const auto lanes = Lanes;
    // The block at done, whose lanes `stops` are not plain.
    const auto stopIn = [&](__m256i chars, std::uint32_t stops) {
        alignas(32) unsigned char bytes[32];
        _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), decoded(chars));
        return PassStop(bytes, static_cast<std::size_t>(std::countr_zero(stops)), in, length, skipBlanks, done, out);
    };
    // Up to a stop; true when the decoding goes on after blanks there.
    const auto blocks = [&] {
        // Two blocks to a turn, checked together with one branch.
        for (; length - done >= 64; done += 64) {
            const __m256i first = load(done), second = load(done + 32);
            const __m256i firstStops = notPlain(first), secondStops = notPlain(second);
            if (lanes(_mm256_or_si256(firstStops, secondStops)) != 0) {
                if (const std::uint32_t stops = lanes(firstStops); stops != 0)
                    return stopIn(first, stops);
                step(first);
                done += 32;
                return stopIn(second, lanes(secondStops));
            }
            step(first);
            step(second);
        }
        for (; length - done >= 32; done += 32) {
            const __m256i chars = load(done);
            if (const std::uint32_t stops = lanes(notPlain(chars)); stops != 0)
                return stopIn(chars, stops);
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
    const __m256i exceptionChar = _mm256_set1_epi8(static_cast<char>(lookups.exceptionChar));
    if (lookups.exceptionSlotFree)
        return DecodeSteps(in, length, out, lookups, skipBlanks,
                           TShiftBySlot{Broadcast(lookups.shiftBySlot.data()), exceptionChar});
    return DecodeSteps(in, length, out, lookups, skipBlanks,
                       TShiftByBlend{Broadcast(lookups.shiftByHighNibble.data()), exceptionChar,
                                     _mm256_set1_epi8(static_cast<char>(lookups.exceptionShift))});
}

} // namespace

const TKernel& Avx2Kernel() {
    static constexpr TKernel kernel{"avx2", KernelFamily::Avx2, Encode, EncodeLines, Decode};
    return kernel;
}

} // namespace ThreeToFourKernels
