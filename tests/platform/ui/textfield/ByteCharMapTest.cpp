// SPDX-License-Identifier: MIT
#include "ui/textfield/ByteCharMap.h"

#include <gtest/gtest.h>

namespace {

// Each byte alone is one character of its own, on a single-byte code page and on a double-byte
// one (where a lead byte and the next one may also pair up), and every byte survives.
TEST(ByteCharMap, EveryByteIsOneCharacterAndSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (const AnsiCodePage& page : {AnsiCodePage::Windows1251(), AnsiCodePage::Load("CP932")}) {
        SCOPED_TRACE(page.Name());
        const ByteCharMap map(page);
        const QString text = map.toUnicode(all);
        if (!page.HasLeadBytes()) {
            ASSERT_EQ(text.size(), 256);
        }
        EXPECT_EQ(map.fromUnicode(text), all);
        for (const char byte : all)
            EXPECT_EQ(map.toUnicode(std::string(1, byte)).size(), 1);
    }
}

TEST(ByteCharMap, Windows1251Characters) {
    const ByteCharMap map;
    const std::pair<unsigned char, char16_t> pairs[] = {
        {0x41, u'A'},      {0xC0, u'\u0410'}, {0xFF, u'\u044F'}, {0xA8, u'\u0401'}, {0xB8, u'\u0451'},
        {0x88, u'\u20AC'}, {0x98, u'\u0098'}, {0xB9, u'\u2116'}, {0xA0, u'\u00A0'}, {0x80, u'\u0402'},
    };
    for (const auto& [byte, unit] : pairs) {
        EXPECT_EQ(map.toChar(byte), unit) << int(byte);
        EXPECT_EQ(static_cast<unsigned char>(map.toByte(unit)), byte) << int(byte);
    }
}

TEST(ByteCharMap, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const ByteCharMap map;
    EXPECT_EQ(map.fromUnicode(u"é✓Ж"), "??\xC6");
    // A character outside the BMP is one character, so one '?'.
    EXPECT_EQ(map.fromUnicode(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                "b")),
              "a?b");
}

TEST(ByteCharMap, TakesAnyCodePage) {
    const ByteCharMap map(AnsiCodePage::Load("ISO-8859-1"));
    EXPECT_EQ(map.fromUnicode(u"éЖ"), "\xE9?");
    EXPECT_EQ(map.toUnicode("\xE9"), QStringView(u"é"));
}

TEST(ByteCharMap, DoubleByteCodePageShowsPairsAsCharacters) {
    const ByteCharMap map(AnsiCodePage::Load("CP932"));
    // A lead byte whose trail makes no pair (a stand-in), a half-width katakana, and a character
    // that takes two bytes.
    EXPECT_EQ(map.toUnicode("\x81\xB1\x81\x5B"), QStringView(u"\uEF81\uFF71\u30FC"));
    EXPECT_EQ(map.fromUnicode(u"\u30FC"), "\x81\x5B");
}

TEST(ByteCharMap, MapsAreEqualWhenEveryByteHasTheSameCharacter) {
    EXPECT_TRUE(ByteCharMap() == ByteCharMap(AnsiCodePage::Windows1251()));
    EXPECT_FALSE(ByteCharMap() == ByteCharMap(AnsiCodePage::Load("KOI8-R")));
    // Alike in their single bytes, apart in their pairs.
    EXPECT_FALSE(ByteCharMap(AnsiCodePage::Load("GBK")) == ByteCharMap(AnsiCodePage::Load("BIG5")));
    EXPECT_TRUE(ByteCharMap(AnsiCodePage::Load("GBK")) == ByteCharMap(AnsiCodePage::Load("GBK")));
}

} // namespace
