// SPDX-License-Identifier: MIT
#include "core/text/TextFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

TEST(ToCrLfLineBreaks, EveryLineBreakBecomesCrLf) {
    const struct {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"empty", "", ""},
        {"no line break", "abc", "abc"},
        {"CR LF stays", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lone LF", "a\nb", "a\r\nb"},
        {"lone CR", "a\rb", "a\r\nb"},
        {"lone CR at the end", "a\r", "a\r\n"},
        {"lone LF at the start", "\na", "\r\na"},
        {"LF CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"CR CR LF is two breaks", "\r\r\n", "\r\n\r\n"},
        {"CR LF before a lone LF", "a\r\nb\nc", "a\r\nb\r\nc"},
        {"NUL is an ordinary byte", "a\0\nb\0"s, "a\0\r\nb\0"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToCrLfLineBreaks(c.bytes), c.expected) << c.name;
}

// Line breaks are looked for many bytes at a time: every place of a break in and across those
// blocks, against the rule applied byte by byte.
TEST(ToCrLfLineBreaks, AgreesWithTheByteByByteRuleWhereverBreaksFall) {
    const auto byteByByte = [](const std::string& bytes) {
        std::string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r' || bytes[i] == '\n') {
                text += "\r\n";
                if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    ++i;
            } else {
                text += bytes[i];
            }
        }
        return text;
    };
    std::mt19937 random(7);
    const char alphabet[] = {'a', 'a', 'a', 'a', 'a', '\0', '\xFF', '\r', '\n'};
    for (std::size_t size = 0; size <= 100; ++size)
        for (int round = 0; round < 40; ++round) {
            std::string bytes(size, 'a');
            // Mostly other bytes, as in texts; now and then nothing but breaks.
            const std::size_t kinds = round % 8 == 0 ? 2 : sizeof alphabet;
            for (char& byte : bytes)
                byte = alphabet[sizeof alphabet - 1 - random() % kinds];
            ASSERT_EQ(ToCrLfLineBreaks(bytes), byteByByte(bytes)) << testing::PrintToString(bytes);
        }
    // A single CR LF at every place, which stays as it is.
    for (std::size_t at = 0; at + 2 <= 70; ++at) {
        std::string bytes(70, 'x');
        bytes.replace(at, 2, "\r\n");
        ASSERT_EQ(ToCrLfLineBreaks(bytes), bytes) << at;
    }
}

} // namespace
