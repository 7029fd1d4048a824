// SPDX-License-Identifier: MIT
#include "codecs/kernels/ThreeToFourKernels.h"

namespace ThreeToFourKernels {

namespace {

// Consumes nothing, so the scalar code encodes every byte; the other two do-nothing entries
// likewise leave all the work to it.
std::size_t EncodeNothing(const unsigned char*, std::size_t, char*, const char*) {
    return 0;
}
TLinesEncoded EncodeNoLines(const unsigned char*, std::size_t, char*, const char*, TLineShape, std::size_t column) {
    return {0, 0, column};
}
TDecoded DecodeNothing(const char*, std::size_t, unsigned char*, const TDecodeLookups&, bool) {
    return {0, 0};
}

// Finds one shift per high nibble, allowing one character of the whole alphabet its own shift.
void FitShifts(TDecodeLookups& lookups) {
    lookups.shiftByHighNibble.fill(0);
    lookups.exceptionChar = 0; // code 0 is never plain, so it matches no plain character
    lookups.exceptionShift = 0;
    lookups.shiftsFit = true;
    bool exceptionUsed = false;
    for (unsigned high = 0; high < 8; ++high) {
        // Each high nibble may hold at most two distinct shifts; a third ends the search with
        // shiftsFit false.
        std::uint8_t shifts[2] = {};
        unsigned counts[2] = {};
        std::uint8_t lastChar[2] = {};
        unsigned distinct = 0;
        for (unsigned low = 0; low < 16; ++low) {
            const auto code = static_cast<std::uint8_t>(high << 4 | low);
            if (lookups.plainValues[code] == kNotPlain)
                continue;
            // The shift is value minus code, mod 256: Base64's 'A' (code 65, value 0) gives 256 -
            // 65 = 191.
            const auto shift = static_cast<std::uint8_t>(lookups.plainValues[code] - code);
            unsigned slot = 0;
            while (slot < distinct && shifts[slot] != shift)
                ++slot;
            if (slot == 2) {
                lookups.shiftsFit = false;
                return;
            }
            if (slot == distinct)
                shifts[distinct++] = shift;
            ++counts[slot];
            // For a shift held by a single character, this is that character.
            lastChar[slot] = code;
        }
        if (distinct == 2) {
            // The exception must be the shift held by exactly one character, slot 1 checked first;
            // if neither count is 1, no fit.
            const unsigned lone = counts[1] == 1 ? 1 : counts[0] == 1 ? 0 : 2;
            // Only one exception is allowed across the whole alphabet, not one per nibble.
            if (lone == 2 || exceptionUsed) {
                lookups.shiftsFit = false;
                return;
            }
            exceptionUsed = true;
            lookups.exceptionChar = lastChar[lone];
            lookups.exceptionShift = shifts[lone];
            lookups.shiftByHighNibble[high] = shifts[1 - lone];
        } else if (distinct == 1) {
            lookups.shiftByHighNibble[high] = shifts[0];
        }
    }
}

// Copies the exception's shift into the slot below its high nibble, when no plain character reads
// that slot.
void PlaceExceptionBelow(TDecodeLookups& lookups) {
    lookups.shiftBySlot = lookups.shiftByHighNibble;
    lookups.exceptionSlotFree = true;
    // Code 0 marks no exception, so the copied table already serves and the slot counts as free.
    if (lookups.exceptionChar == 0)
        return;
    const unsigned high = lookups.exceptionChar >> 4;
    for (unsigned low = 0; low < 16; ++low)
        if (high == 0 || lookups.plainValues[(high - 1) << 4 | low] != kNotPlain) {
            lookups.exceptionSlotFree = false;
            return;
        }
    lookups.shiftBySlot[high - 1] = lookups.exceptionShift;
}

} // namespace

TDecodeLookups MakeDecodeLookups(const std::array<std::uint8_t, 127>& table, char fillChar) {
    TDecodeLookups lookups{};
    // Code 0 and codes 128 to 255 keep 255, outside the alphabet.
    lookups.values.fill(255);
    lookups.plainValues.fill(kNotPlain);
    const auto fill = static_cast<unsigned char>(fillChar);
    // The table starts at code 1, hence table[code - 1].
    for (unsigned code = 1; code <= 127; ++code) {
        const std::uint8_t value = table[code - 1];
        lookups.values[code] = value;
        // The pad character and values of 64 or more stay out of the plain set, though values
        // still keeps them for the scalar rules.
        if (value < 64 && code != fill) {
            lookups.plainValues[code] = value;
            lookups.lowNibbleRows[code & 15] |= static_cast<std::uint8_t>(1u << (code >> 4));
        }
    }
    for (unsigned high = 0; high < 8; ++high)
        lookups.highNibbleBit[high] = static_cast<std::uint8_t>(1u << high);
    // FitShifts must run first: PlaceExceptionBelow reads the exception it chose.
    FitShifts(lookups);
    PlaceExceptionBelow(lookups);
    return lookups;
}

const TKernel& ScalarKernel() {
    static constexpr TKernel kernel{"scalar", KernelFamily::Scalar, EncodeNothing, EncodeNoLines, DecodeNothing};
    return kernel;
}

const TKernel& ActiveKernel() {
    return KernelChoice::ActiveOf<TKernel>(SupportedKernels);
}

} // namespace ThreeToFourKernels
