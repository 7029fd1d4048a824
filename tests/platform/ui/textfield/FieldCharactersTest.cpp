// SPDX-License-Identifier: MIT
#include "ui/textfield/model/FieldCharacters.h"
#include "EveryString.h"
#include "ui/textfield/ByteCharMap.h"
#include "ui/textfield/model/CharacterOffsets.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A function-local static, so the map for the code page named "UTF-8" is loaded on the first call
// only, and every test in the file converts through that same object.
const ByteCharMap& utf8Chars() {
    static const ByteCharMap chars(AnsiCodePage::Load("UTF-8"));
    return chars;
}

// The characters of a text read from its start, as code points.
std::vector<char32_t> charactersOf(std::string_view text) {
    std::vector<char32_t> characters;
    // The index moves on by each character's length, so the loop ends only if at() gives a length
    // of at least one at every position before the end.
    for (std::size_t i = 0; i < text.size();) {
        const FieldUtf8::Character c = FieldUtf8::at(text, i);
        characters.push_back(c.codePoint);
        i += c.length;
    }
    return characters;
}

// A constexpr wrapper so that the case table can name, byte by byte, the code point expected for a
// byte that does not read as part of a sequence.
constexpr char32_t standIn(unsigned char byte) {
    return FieldUtf8::standInOf(byte);
}

// Each malformed byte is expected to come out as its own standIn value, even inside a run such as
// the cut four-byte sequence. The last case shows that a bad lead takes only itself: E0 reads
// alone, and the D0 9F after it still reads whole as one character.
TEST(FieldUtf8, EachByteThatIsNotUtf8IsAStandInOfItsOwn) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> characters;
    };
    const Case cases[] = {
        {"ASCII", "A\r\n", {U'A', U'\r', U'\n'}},
        {"two bytes", "\xD0\x9F", {U'П'}},
        {"three bytes", "\xE2\x82\xAC", {U'€'}},
        {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"lone continuation", "\x80\xBF", {standIn(0x80), standIn(0xBF)}},
        {"cut two-byte sequence",
         "\xD0"
         "A",
         {standIn(0xD0), U'A'}},
        {"cut three-byte sequence at the end", "\xE2\x82", {standIn(0xE2), standIn(0x82)}},
        {"cut four-byte sequence", "\xF0\x9F\x98 ", {standIn(0xF0), standIn(0x9F), standIn(0x98), U' '}},
        {"overlong two-byte form", "\xC0\xAF\xC1\xBF", {standIn(0xC0), standIn(0xAF), standIn(0xC1), standIn(0xBF)}},
        {"overlong three-byte form", "\xE0\x80\xAF", {standIn(0xE0), standIn(0x80), standIn(0xAF)}},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", {standIn(0xF0), standIn(0x8F), standIn(0xBF), standIn(0xBF)}},
        {"encoded surrogate", "\xED\xA0\x80", {standIn(0xED), standIn(0xA0), standIn(0x80)}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {standIn(0xF4), standIn(0x90), standIn(0x80), standIn(0x80)}},
        {"F5 to FF", "\xF5\xF8\xFE\xFF", {standIn(0xF5), standIn(0xF8), standIn(0xFE), standIn(0xFF)}},
        {"a stand-in's own code point", "\xEE\xBE\x80", {standIn(0xEE), standIn(0xBE), standIn(0x80)}},
        {"just below the stand-ins", "\xEE\xBD\xBF", {U'\uEF7F'}},
        {"a sequence after a bad lead", "\xE0\xD0\x9F", {standIn(0xE0), U'П'}},
    };
    // Each case is checked three ways: reading with FieldUtf8::at, converting to a QString with
    // toUnicode, and converting that QString back with fromUnicode, which must give the very same
    // bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(charactersOf(c.bytes), c.characters);
        const QString text = utf8Chars().toUnicode(c.bytes);
        // QString holds UTF-16, so the four-byte case is a surrogate pair there; comparing as
        // UTF-32 lets the same expected code points serve both checks.
        EXPECT_EQ(text.toStdU32String(), std::u32string(c.characters.begin(), c.characters.end()));
        EXPECT_EQ(utf8Chars().fromUnicode(text), c.bytes);
    }
}

TEST(FieldUtf8, TypedCharactersBecomeTheirSequences) {
    EXPECT_EQ(utf8Chars().fromUnicode(u"Привет"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    EXPECT_EQ(utf8Chars().fromUnicode(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A lone surrogate typed into the text has no UTF-8 form and comes out as '?', so this is the
    // one case where the bytes do not match the text one for one.
    EXPECT_EQ(utf8Chars().fromUnicode(QStringView(u"a\xD800z")), "a?z");
}

// Every question about one text: its characters read back as its bytes, each position is a
// boundary exactly where reading from the start puts one, and offsets count UTF-16 units.
void checkText(const std::string& bytes, CharacterOffsets& offsets) {
    const QString text = utf8Chars().toUnicode(bytes);
    // The ASSERTs return only from checkText. ForEveryString then sees HasFatalFailure and stops,
    // so the first failing string is the one reported.
    ASSERT_EQ(utf8Chars().fromUnicode(text), bytes);
    // The reference is built first by reading from the start. boundary marks every position where
    // a character begins, plus the end, and unitsBefore counts the UTF-16 units before each
    // boundary. For example, "A" then a four-byte character gives boundaries 0, 1 and 5 with 0, 1
    // and 3 units.
    std::vector<bool> boundary(bytes.size() + 1, false);
    std::vector<std::size_t> unitsBefore(bytes.size() + 1, 0);
    std::size_t units = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        boundary[i] = true;
        unitsBefore[i] = units;
        const FieldUtf8::Character c = FieldUtf8::at(bytes, i);
        // A code point above 0xFFFF takes a surrogate pair in a QString, so it counts two units.
        units += c.codePoint > 0xFFFF ? 2 : 1;
        i += c.length;
    }
    boundary[bytes.size()] = true;
    unitsBefore[bytes.size()] = units;
    ASSERT_EQ(static_cast<std::size_t>(text.size()), units);
    // The same offsets object serves every string ForEveryString produces, so the counts kept for
    // the previous text must be dropped before this one is asked about.
    offsets.forgetFrom(0);
    for (std::size_t pos = 0; pos <= bytes.size(); ++pos) {
        // startOf must always land on a boundary, and it must give pos back exactly when pos is
        // one already.
        const std::size_t start = FieldUtf8::startOf(bytes, pos);
        ASSERT_TRUE(boundary[start]) << pos;
        ASSERT_EQ(start == pos, boundary[pos]) << pos;
        // Offsets are defined only at character starts, so both directions, byte position to units
        // and units to byte position, are checked only there.
        if (boundary[pos]) {
            ASSERT_EQ(offsets.offsetOf(bytes, pos), unitsBefore[pos]) << pos;
            ASSERT_EQ(offsets.positionOf(bytes, unitsBefore[pos]), pos) << pos;
        }
    }
}

TEST(FieldUtf8, EveryShortStringOfTellingBytesSurvives) {
    // Line breaks, ASCII, the edges of the continuation bytes and of the second bytes that E0, ED,
    // F0 and F4 allow, the overlong leads, the stand-ins' own lead EE with BE, and bytes past F4.
    const unsigned char alphabet[] = {0x41, 0x0D, 0x0A, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBE,
                                      0xBF, 0xC1, 0xC2, 0xE0, 0xED, 0xEE, 0xF0, 0xF4, 0xF5};
    // One CharacterOffsets is shared across all strings on purpose, so that forgetFrom(0) in
    // checkText is exercised as well.
    CharacterOffsets offsets;
    // 18 bytes and lengths 0 to 5 give 1 + 18 + 324 + 5832 + 104976 + 1889568 = 2000719 strings.
    ForEveryString(alphabet, 5, [&](const std::string& bytes) { checkText(bytes, offsets); });
}

TEST(FieldUtf8, LongRandomTextsSurviveAndKeepTheirOffsetsAcrossEdits) {
    // A fixed seed, so every run builds the same four texts and any failure repeats.
    std::mt19937 random(20);
    std::uniform_int_distribution<int> anyByte(0, 255);
    const std::string valid = "\xD0\x9F\xE2\x82\xAC\xF0\x9F\x98\x80";
    for (int round = 0; round < 4; ++round) {
        std::string bytes;
        // Mostly well-formed text, with random bytes among it, across several offset blocks.
        while (bytes.size() < 300 * 1024)
            bytes += anyByte(random) < 16 ? std::string(1, static_cast<char>(anyByte(random))) : valid;
        const QString text = utf8Chars().toUnicode(bytes);
        ASSERT_EQ(utf8Chars().fromUnicode(text), bytes);

        CharacterOffsets offsets;
        // The first question reaches the end, so the counts for the whole text are built here, and
        // they must agree with the QString's length.
        const std::size_t end = offsets.offsetOf(bytes, bytes.size());
        EXPECT_EQ(end, static_cast<std::size_t>(text.size()));
        // An edit in the middle: the counts after it are made again, those before it kept.
        const std::size_t at = FieldUtf8::startOf(bytes, 150 * 1024);
        bytes.insert(at, "\xF0\x9F");
        // Only counts at or after the edit are dropped; the ones before it must still be right for
        // the longer text.
        offsets.forgetFrom(at);
        const QString edited = utf8Chars().toUnicode(bytes);
        EXPECT_EQ(offsets.offsetOf(bytes, bytes.size()), static_cast<std::size_t>(edited.size()));
        // The probe lies past the edit, so its offset depends on counts rebuilt after forgetFrom.
        // It is compared against converting just the prefix, and then mapped back.
        const std::size_t probe = FieldUtf8::startOf(bytes, 200 * 1024);
        EXPECT_EQ(offsets.offsetOf(bytes, probe),
                  static_cast<std::size_t>(utf8Chars().toUnicode(std::string_view(bytes).substr(0, probe)).size()));
        EXPECT_EQ(offsets.positionOf(bytes, offsets.offsetOf(bytes, probe)), probe);
    }
}

} // namespace
