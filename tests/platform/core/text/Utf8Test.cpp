// SPDX-License-Identifier: MIT
#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Decode reads one character from the start of the bytes and returns its code point and length;
// anything but a complete, shortest form of a non-surrogate code point up to U+10FFFF gives length
// 0 and code point 0, and bytes after the character are left alone, as the "!" in the two-byte
// case shows.
TEST(Utf8, DecodesWholeCharactersAndNothingElse) {
    const struct {
        const char* what;
        std::string bytes;
        char32_t codePoint;
        std::size_t length;
    } cases[] = {
        {"ASCII", "A", U'A', 1},
        {"two bytes", "\xD0\x9F!", U'П', 2},
        {"three bytes", "\xE2\x82\xAC", U'€', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"the first of three bytes", "\xE0\xA0\x80", U'\u0800', 3},
        {"a lone continuation byte", "\x80", 0, 0},
        {"a cut sequence", "\xE2\x82", 0, 0},
        {"a lead byte before ASCII", "\xD0=", 0, 0},
        {"an overlong two-byte form", "\xC0\xAF", 0, 0},
        {"C1 is always overlong", "\xC1\xBF", 0, 0},
        {"an overlong three-byte form", "\xE0\x80\xAF", 0, 0},
        {"an overlong four-byte form", "\xF0\x80\x80\xAF", 0, 0},
        {"an encoded surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"F5", "\xF5\x80\x80\x80", 0, 0},
        {"FF", "\xFF", 0, 0},
        {"nothing", "", 0, 0},
    };
    for (const auto& c : cases) {
        const Utf8::Character decoded = Utf8::Decode(c.bytes);
        EXPECT_EQ(decoded.length, c.length) << c.what;
        // Both sides are cast to uint32_t so a mismatch prints as a number.
        EXPECT_EQ(static_cast<std::uint32_t>(decoded.codePoint), static_cast<std::uint32_t>(c.codePoint)) << c.what;
    }
}

// Every Unicode scalar value is written with Append and read back with Decode, which must give the
// same code point and consume exactly the bytes appended.
TEST(Utf8, EveryCodePointComesBack) {
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // Surrogates D800 to DFFF have no UTF-8 form of their own, so they are left out.
        if (codePoint >= 0xD800 && codePoint < 0xE000)
            continue;
        std::string bytes;
        Utf8::Append(bytes, codePoint);
        const Utf8::Character decoded = Utf8::Decode(bytes);
        ASSERT_EQ(decoded.length, bytes.size()) << static_cast<std::uint32_t>(codePoint);
        ASSERT_TRUE(decoded.codePoint == codePoint) << static_cast<std::uint32_t>(codePoint);
    }
}

} // namespace
