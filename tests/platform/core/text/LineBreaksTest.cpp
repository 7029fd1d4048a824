// SPDX-License-Identifier: MIT
#include "core/text/TextFiles.h"

#include <gtest/gtest.h>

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

} // namespace
