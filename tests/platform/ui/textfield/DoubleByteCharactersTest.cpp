// SPDX-License-Identifier: MIT
#include "ui/textfield/model/DoubleByteCharacters.h"
#include "EveryString.h"
#include "ui/textfield/ByteCharMap.h"
#include "ui/textfield/model/CharacterOffsets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

constexpr char32_t standIn(unsigned char byte) {
    return FieldUtf8::standInOf(byte);
}

// The boundaries of a text read from its start, the text's end included.
std::vector<bool> boundariesOf(const DoubleByteCharacters& characters, std::string_view text) {
    std::vector<bool> boundary(text.size() + 1, false);
    for (std::size_t i = 0; i < text.size(); i += characters.at(text, i).length)
        boundary[i] = true;
    boundary[text.size()] = true;
    return boundary;
}

// Every place's answer agrees with reading from the start, and the text survives the round trip.
void checkText(const ByteCharMap& chars, const std::string& bytes) {
    const QString text = chars.toUnicode(bytes);
    ASSERT_EQ(chars.fromUnicode(text), bytes);
    const FieldEncoding encoding = chars.encoding();
    const std::vector<bool> boundary = boundariesOf(encoding.doubleByte(), bytes);
    std::size_t start = 0;
    CharacterOffsets offsets;
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (boundary[pos])
            start = pos;
        ASSERT_EQ(characterStart(bytes, pos, encoding), start) << pos;
        if (boundary[pos]) {
            ASSERT_EQ(offsets.offsetOf(bytes, pos, encoding), units) << pos;
            ASSERT_EQ(offsets.positionOf(bytes, units, encoding), pos) << pos;
            ++units;
        }
    }
    ASSERT_EQ(units, static_cast<std::size_t>(text.size()));
}

struct CodePageCase {
    const char* name;
    // Bytes that tell its cases apart: ASCII and a line break, lead bytes, trails in and out of
    // the lead range, a trail that pairs with no lead, bytes without a character of their own.
    std::vector<unsigned char> alphabet;
};

const CodePageCase codePageCases[] = {
    {"CP932", {0x41, 0x0A, 0x40, 0x7F, 0x80, 0x81, 0x82, 0xA0, 0xB1, 0xE0, 0xFD}},
    {"GBK", {0x41, 0x0A, 0x40, 0x7F, 0x80, 0x81, 0xA1, 0xC4, 0xE3, 0xFF}},
    {"BIG5", {0x41, 0x0A, 0x40, 0x7F, 0x80, 0x81, 0xA1, 0xA4, 0xFE, 0xFF}},
};

TEST(DoubleByteCharacters, EveryShortStringOfTellingBytesSurvives) {
    for (const CodePageCase& page : codePageCases) {
        SCOPED_TRACE(page.name);
        const ByteCharMap chars(AnsiCodePage::Load(page.name));
        ASSERT_EQ(chars.encoding().kind(), FieldEncoding::Kind::DoubleByte);
        // A map for each text, as each field has its own.
        ForEveryString(page.alphabet, 5, [&](const std::string& bytes) { checkText(ByteCharMap(chars), bytes); });
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

TEST(DoubleByteCharacters, LongRandomTextsSurvive) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (const CodePageCase& page : codePageCases) {
        SCOPED_TRACE(page.name);
        const ByteCharMap chars(AnsiCodePage::Load(page.name));
        for (int round = 0; round < 3; ++round) {
            std::string bytes;
            // Mostly bytes from the lead range, so that long runs without a plain byte occur.
            while (bytes.size() < 20000)
                bytes.push_back(
                    static_cast<char>(anyByte(random) < 32 ? anyByte(random) : 0x81 + anyByte(random) % 126));
            checkText(ByteCharMap(chars), bytes);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(DoubleByteCharacters, HowBytesShow) {
    struct Case {
        const char* codePage;
        std::string bytes;
        std::u32string shown;
    };
    const Case cases[] = {
        {"GBK", "\xC4\xE3\xBA\xC3", U"你好"},
        {"GBK", "A\xC4", U"A" + std::u32string(1, standIn(0xC4))},                   // a lead byte at the end
        {"GBK", "\x81\x7F", std::u32string{standIn(0x81), 0x7F}},                    // a trail that pairs with no lead
        {"GBK", "\x81\x81\x40", U"\u4E96@"},                                         // a trail in the lead range
        {"GBK", "\x81\x81\x81\x40", U"\u4E96\u4E02"},                                // lead bytes alone, then a pair
        {"GBK", "\x80\xFF", std::u32string{0x20AC, standIn(0xFF)}},                  // the euro sign, a byte of none
        {"GBK", "\xA1\x0A\xA1", std::u32string{standIn(0xA1), 0x0A, standIn(0xA1)}}, // a line break is no trail
        {"CP932", "\x82\xA0\xB1", U"あｱ"},                                           // a pair, a half-width katakana
        {"CP932", "\x81\xB1", std::u32string{standIn(0x81), 0xFF71}},                // an unassigned pair
        {"CP932", "\xA0\xFD", std::u32string{standIn(0xA0), standIn(0xFD)}},         // bytes without a character
        {"CP932", "\x87\x90\x81\xE0", std::u32string{standIn(0x87), 0x5439, standIn(0xE0)}}, // U+2252 again
        {"CP932", "\xFA\x54", std::u32string{standIn(0xFA), 'T'}},                           // U+FFE2 again
        {"BIG5", "\xA4\xA4\x80", std::u32string{0x4E2D, standIn(0x80)}}, // a byte iconv gives as U+0080
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage + " "s + c.bytes);
        const ByteCharMap chars(AnsiCodePage::Load(c.codePage));
        const QString text = chars.toUnicode(c.bytes);
        EXPECT_EQ(text, QString::fromUcs4(c.shown.data(), static_cast<qsizetype>(c.shown.size())));
        EXPECT_EQ(chars.fromUnicode(text), c.bytes);
    }
}

TEST(DoubleByteCharacters, TypedCharactersBecomeTheirBytes) {
    const ByteCharMap gbk(AnsiCodePage::Load("GBK"));
    EXPECT_EQ(gbk.fromUnicode(u"中文 a€"), "\xD6\xD0\xCE\xC4 a\x80");
    // Outside the code page, beyond the basic plane, and a stand-in, which is its byte.
    EXPECT_EQ(gbk.fromUnicode(u"Ж\U0001F600\uEF81"), "\xA7\xA8?\x81");
    EXPECT_EQ(gbk.fromUnicode(u"ヲ"), "\xA5\xF2");
    const ByteCharMap cp932(AnsiCodePage::Load("CP932"));
    EXPECT_EQ(cp932.fromUnicode(u"ーｱ"), "\x81\x5B\xB1");
    // Latin-1 letters are no bytes of their own there, whatever byte has their value.
    EXPECT_EQ(cp932.fromUnicode(u"é"), "?");
}

// The text of megabytes of lead-range bytes: every answer comes from the kept blocks.
TEST(DoubleByteCharacters, BoundariesKeptAcrossEditsAgreeWithReadingFromTheStart) {
    const AnsiCodePage gbk = AnsiCodePage::Load("GBK");
    DoubleByteCharacters characters(gbk);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> leadRange(0x81, 0xFE);
    std::string text;
    while (text.size() < 3 * 1024 * 1024)
        text.push_back(static_cast<char>(leadRange(random)));
    const auto checkPlaces = [&](std::size_t from, std::size_t count) {
        const std::vector<bool> boundary = boundariesOf(DoubleByteCharacters(gbk), text);
        std::size_t start = from;
        while (!boundary[start])
            --start;
        for (std::size_t pos = from; pos < std::min(from + count, text.size()); ++pos) {
            if (boundary[pos])
                start = pos;
            ASSERT_EQ(characters.startOf(text, pos), start) << pos;
        }
    };
    std::uniform_int_distribution<std::size_t> place(0, text.size() - 1);
    for (int edit = 0; edit < 12; ++edit) {
        checkPlaces(text.size() - 5000, 5000);
        checkPlaces(place(random), 3000);
        if (::testing::Test::HasFatalFailure())
            return;
        // A byte in or out, which may turn which bytes pair up all the way to the end.
        const std::size_t at = place(random);
        if (edit % 3 == 0)
            text.erase(at, 1);
        else if (edit % 3 == 1)
            text.insert(at, 1, static_cast<char>(leadRange(random)));
        else
            text[at] = edit % 2 ? '\x7F' : '\x81';
        characters.forgetFrom(at);
    }
}

TEST(DoubleByteCharacters, WalkingBackCharacterByCharacterMeetsEveryBoundary) {
    const AnsiCodePage gbk = AnsiCodePage::Load("GBK");
    const DoubleByteCharacters characters(gbk);
    // CJK characters of lead-range bytes alone, and one lead byte alone at the start.
    std::string text = "\x81";
    while (text.size() < 1024 * 1024)
        text += "\xC4\xE3\xBA\xC3";
    std::size_t pos = text.size();
    std::size_t steps = 0;
    while (pos > 0) {
        pos = characters.startOf(text, pos - 1);
        ++steps;
    }
    EXPECT_EQ(steps, 1 + (text.size() - 1) / 2);
}

} // namespace
