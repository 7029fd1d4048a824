// SPDX-License-Identifier: MIT
// The vectorised counts against a count byte by byte: every length around the vector widths, lane
// counters past 255 (texts that are nothing but matches), and CR LF pairs split across steps. ctest
// runs it once more under each VODUVI_KERNEL below the processor's widest, for the narrower copies.
#include "codecs/streaming/ByteCounts.h"

#include "codecs/kernels/KernelFamily.h"

#include <gtest/gtest.h>

#include <exception>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t BlanksOneByOne(const std::string& text) {
    std::uint64_t count = 0;
    for (const char c : text)
        count += c == '\t' || c == '\n' || c == '\r' || c == ' ';
    return count;
}

std::uint64_t LineEndsOneByOne(const std::string& text) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        count += text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n');
    return count;
}

TEST(ByteCounts, CountAsOneByOneDoes) {
    try {
        ForcedKernelFamily();
    } catch (const std::exception& e) {
        GTEST_SKIP() << e.what();
    }
    std::mt19937 random(9);
    std::vector<std::string> texts;
    for (std::size_t length = 0; length < 200; ++length) {
        std::string text(length, 'a');
        for (char& c : text)
            c = "\r\n\t a="[random() % 6];
        texts.push_back(text);
    }
    for (const char* only : {"\n", "\r", " ", "\r\n", "\n\r"}) {
        std::string text;
        while (text.size() < 20000)
            text += only;
        texts.push_back(text);
        texts.push_back(text + "x");
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(CountBlanks(text.data(), text.size()), BlanksOneByOne(text)) << text.size() << " bytes";
        EXPECT_EQ(CountLineEnds(text.data(), text.size()), LineEndsOneByOne(text)) << text.size() << " bytes";
    }
}

} // namespace
