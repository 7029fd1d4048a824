// SPDX-License-Identifier: MIT
#include "ui/textfield/model/WrapLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Every byte one pixel wide except 'W' (three), tab stops every eight pixels.
WrapLayout makeLayout(int widthPixels) {
    WrapLayout::Metrics metrics;
    metrics.advance.fill(64);
    metrics.advance['W'] = 3 * 64;
    metrics.tabStop = 8 * 64;
    WrapLayout layout;
    layout.setMetrics(metrics);
    layout.setWidth(widthPixels * 64);
    return layout;
}

std::vector<std::size_t> starts(const WrapLayout& layout) {
    std::vector<std::size_t> result;
    for (std::size_t line = 0; line < layout.lineCount(); ++line)
        result.push_back(layout.lineStart(line));
    return result;
}

struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::size_t> starts;
};

TEST(WrapLayout, BreaksLinesWhereAWordWrappingFieldDoes) {
    const WrapCase cases[] = {
        {"empty text has one line", "", 10, {0}},
        {"fits exactly", "abc def", 7, {0}},
        {"space hangs, next word wraps", "abc def ghi", 7, {0, 8}},
        {"breaks after the last space that fits", "abc def ghi", 6, {0, 4, 8}},
        {"long word breaks anywhere", "abcdefghij", 4, {0, 4, 8}},
        {"long word after a short one", "ab abcdefghij", 4, {0, 3, 7, 11}},
        {"run of spaces hangs", "ab     cd", 3, {0, 7}},
        {"wide characters", "WWW", 7, {0, 2}},
        {"at least one character per line", "WW", 1, {0, 1}},
        {"tab fits", "a\tb", 9, {0}},
        {"breaks after a tab", "a\tb", 8, {0, 2}},
        {"CR LF, lone CR, lone LF", "a\r\nb\rc\nd", 100, {0, 3, 5, 7}},
        {"line break at the end gives an empty last line", "a\r\n", 100, {0, 3}},
        {"empty lines", "\r\n\r\n", 100, {0, 2, 4}},
        {"CR CR is two breaks", "a\r\rb", 100, {0, 2, 3}},
        {"LF CR is two breaks", "a\n\rb", 100, {0, 2, 3}},
        {"wrapped line then a break", "abcdef\r\ng", 3, {0, 3, 8}},
    };
    for (const WrapCase& c : cases) {
        WrapLayout layout = makeLayout(c.width);
        layout.layout(c.text);
        EXPECT_EQ(starts(layout), c.starts) << c.name;
    }
}

// The rule of the class comment applied byte by byte, for a single-byte code page.
std::vector<std::size_t> startsByTheRule(const std::string& text, const WrapLayout::Metrics& metrics,
                                         WrapLayout::Fixed width) {
    std::vector<std::size_t> result{0};
    const std::size_t none = std::string::npos;
    for (std::size_t start = 0;;) {
        WrapLayout::Fixed x = 0;
        std::size_t afterSpace = none;
        std::size_t next = none;
        for (std::size_t i = start; i < text.size() && next == none; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte == '\r')
                next = i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
            else if (byte == '\n')
                next = i + 1;
            else if (byte == ' ' || byte == '\t') {
                x = byte == ' ' ? x + metrics.advance[' '] : (x / metrics.tabStop + 1) * metrics.tabStop;
                afterSpace = i + 1;
            } else if ((x += metrics.advance[byte]) > width && i > start)
                next = afterSpace != none ? afterSpace : i;
        }
        if (next == none)
            return result;
        result.push_back(next);
        start = next;
    }
}

// Runs of characters that fit are summed many at a time: every kind of line end at every place
// in and across those runs, against the rule byte by byte.
TEST(WrapLayout, AgreesWithTheRuleByteByByteWhereverLinesEnd) {
    WrapLayout::Metrics metrics;
    for (std::size_t byte = 0; byte < 256; ++byte)
        metrics.advance[byte] = static_cast<WrapLayout::Fixed>(byte % 5 * 64 + byte % 3 * 17);
    metrics.tabStop = 8 * 64;
    std::mt19937 random(11);
    const std::string often = "  \t\r\n\r\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text(random() % 120, 'a');
        // From texts without a blank to texts of little else.
        const unsigned blanksIn = 2 + random() % 40;
        for (char& byte : text)
            byte = random() % blanksIn == 0 ? often[random() % often.size()] : static_cast<char>(random());
        const auto width = static_cast<WrapLayout::Fixed>(random() % 40 * 64 + random() % 64);
        WrapLayout layout;
        layout.setMetrics(metrics);
        layout.setWidth(width);
        layout.layout(text);
        ASSERT_EQ(starts(layout), startsByTheRule(text, metrics, width))
            << "width " << width << ", text " << testing::PrintToString(text);
    }
}

TEST(WrapLayout, LineEndsAndPositions) {
    WrapLayout layout = makeLayout(6);
    const std::string text = "abc def\r\nxy";
    layout.layout(text);
    ASSERT_EQ(starts(layout), (std::vector<std::size_t>{0, 4, 9}));
    EXPECT_EQ(layout.lineEnd(text, 0), 4u);
    EXPECT_TRUE(layout.isWrapped(text, 0));
    EXPECT_EQ(layout.lineEnd(text, 1), 7u);
    EXPECT_FALSE(layout.isWrapped(text, 1));
    EXPECT_EQ(layout.lineEnd(text, 2), 11u);
    EXPECT_EQ(layout.lineOf(3), 0u);
    EXPECT_EQ(layout.lineOf(4), 1u);
    EXPECT_EQ(layout.lineOf(8), 1u);
    EXPECT_EQ(layout.lineOf(11), 2u);
    EXPECT_EQ(layout.xOf(text, 1, 6), 2 * 64);
    EXPECT_EQ(layout.positionAt(text, 1, 2 * 64 + 20), 6u);
    EXPECT_EQ(layout.positionAt(text, 1, 2 * 64 + 40), 7u);
    // Beyond the end of a wrapped line the caret stays before its hanging space.
    EXPECT_EQ(layout.positionAt(text, 0, 1000 * 64), 3u);
    EXPECT_EQ(layout.positionAt(text, 1, 1000 * 64), 7u);
}

// Makes random edits to random texts over alphabet, each layout made by make for a random width,
// and checks after every edit that an incremental update gives exactly the lines of a full layout;
// checkFull may check more of the full layout.
void CheckRandomEditsMatchAFullLayout(std::uint32_t seed, int rounds, const std::string& alphabet,
                                      const std::function<WrapLayout(int width)>& make,
                                      const std::function<void(const std::string&, const WrapLayout&)>& checkFull) {
    std::mt19937 random(seed);
    const auto randomBytes = [&](std::size_t count) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i)
            bytes += alphabet[random() % alphabet.size()];
        return bytes;
    };
    for (int round = 0; round < rounds; ++round) {
        const int width = 1 + static_cast<int>(random() % 12);
        WrapLayout incremental = make(width);
        WrapLayout full = make(width);
        std::string text = randomBytes(random() % 200);
        incremental.layout(text);
        for (int edit = 0; edit < 30; ++edit) {
            const std::size_t pos = random() % (text.size() + 1);
            const std::size_t removed = std::min<std::size_t>(random() % 8, text.size() - pos);
            const std::string inserted = randomBytes(random() % 8);
            text.replace(pos, removed, inserted);
            incremental.update(text, pos, removed, inserted.size());
            full.layout(text);
            ASSERT_EQ(starts(incremental), starts(full))
                << "round " << round << " edit " << edit << " width " << width << " text '" << text << "'";
            checkFull(text, full);
        }
    }
}

// Incremental updates must give exactly the lines of a full layout, whatever the edit.
TEST(WrapLayout, UpdateAfterEditsMatchesAFullLayout) {
    CheckRandomEditsMatchAFullLayout(20240601, 200, "aaaaabbbW    \t\r\n", makeLayout,
                                     [](const std::string&, const WrapLayout&) {});
}

TEST(WrapLayout, TypingAtTheEndOfAnUnbrokenLine) {
    WrapLayout incremental = makeLayout(50);
    WrapLayout full = makeLayout(50);
    std::string text(100000, 'a');
    incremental.layout(text);
    for (int i = 0; i < 70; ++i) {
        text += (i % 9 == 8) ? ' ' : 'b';
        incremental.update(text, text.size() - 1, 0, 1);
    }
    full.layout(text);
    EXPECT_EQ(starts(incremental), starts(full));
}

} // namespace

// In UTF-8 a character's width is its own, and bytes that make or break a sequence can change the
// characters on both sides of an edit.
TEST(WrapLayout, Utf8UpdateAfterEditsMatchesAFullLayout) {
    const auto makeUtf8Layout = [](int width) {
        WrapLayout::Metrics metrics;
        metrics.advance.fill(64);
        metrics.encoding = FieldEncoding::Utf8;
        metrics.characterAdvance = [](char32_t codePoint) { return FieldUtf8::isStandIn(codePoint) ? 3 * 64 : 2 * 64; };
        WrapLayout layout;
        layout.setMetrics(metrics);
        layout.setWidth(width * 64);
        return layout;
    };
    CheckRandomEditsMatchAFullLayout(
        20, 300, "aa  \r\n\xD0\x9F\xE2\x82\xAC\xF0\x90\x80", makeUtf8Layout,
        [](const std::string& text, const WrapLayout& full) {
            for (std::size_t line = 0; line < full.lineCount(); ++line)
                ASSERT_EQ(FieldUtf8::startOf(text, full.lineStart(line)), full.lineStart(line))
                    << "a line starts whole";
        });
    // Two-pixel characters, a three-pixel stand-in: "ПП" fits in five pixels, "П" and the stand-in do not.
    WrapLayout layout = makeUtf8Layout(5);
    const std::string text = "\xD0\x9F\xD0\x9F\xD0\x9F\x80";
    layout.layout(text);
    EXPECT_EQ(starts(layout), (std::vector<std::size_t>{0, 4}));
    EXPECT_EQ(layout.xOf(text, 1, 6), 2 * 64);
    EXPECT_EQ(layout.positionAt(text, 1, 4 * 64), 7u);
    EXPECT_EQ(layout.positionAt(text, 1, 3 * 64), 6u);
}
