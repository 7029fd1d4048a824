// SPDX-License-Identifier: MIT
#include "ui/textfield/model/TextCursor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using Move = TextCursor::Move;

// ASCII letters, digits and '_' make words, and so do the Cyrillic letters of Windows-1251.
const WordBytes& testWords() {
    // Built once, on the first call. std::isalnum takes every value from 0 to 255 as an int, and
    // every byte from 0xC0 up also counts as part of a word.
    static const WordBytes words = [] {
        WordBytes result{};
        for (int byte = 0; byte < 256; ++byte)
            result[byte] = std::isalnum(byte) || byte == '_' || byte >= 0xC0;
        return result;
    }();
    return words;
}

// Cyrillic letters make words in UTF-8; other characters past ASCII do not.
bool testWordCharacter(char32_t codePoint) {
    // The range from А to я in code points; Ё and ё lie outside it, so they do not count as word
    // characters here.
    return codePoint >= U'А' && codePoint <= U'я';
}

// A text laid out with every character one pixel wide, tab stops every eight pixels.
struct Field {
    // Widths are given in pixels times 64, the unit the advances use. Every byte and, in UTF-8,
    // every code point is 64 wide, so a width of N pixels holds N plain characters before the tab
    // rule applies.
    Field(std::string bytes, int widthPixels, FieldEncoding fieldEncoding = FieldEncoding::SingleByte)
        : text(std::move(bytes)), encoding(fieldEncoding) {
        WrapLayout::Metrics metrics;
        metrics.advance.fill(64);
        metrics.tabStop = 8 * 64;
        // The layout must know the encoding to step over whole UTF-8 characters; in SingleByte
        // mode, characterAdvance is set but the byte advances hold the same widths.
        metrics.encoding = encoding;
        metrics.characterAdvance = [](char32_t) { return 64; };
        lines.setMetrics(metrics);
        lines.setWidth(widthPixels * 64);
        // Laid out once in the constructor, so each Field is fixed. A case that changes the text
        // or the width needs a new Field.
        lines.layout(text);
    }
    // Assembles everything the cursor needs to ask: the bytes, the line layout, the word table,
    // the encoding and the UTF-8 word predicate.
    CursorText view() const { return {text, lines, testWords(), encoding, testWordCharacter}; }

    std::string text;
    // Declared after text and before lines, so both are set when the constructor body reads
    // encoding and calls lines.layout(text).
    FieldEncoding encoding;
    WrapLayout lines;
};

// Places a cursor through select rather than setting raw values, so positions are adjusted as
// select does: off the middle of a CR LF or of a UTF-8 character.
TextCursor cursorAt(const Field& field, std::size_t anchor, std::size_t caret) {
    TextCursor cursor;
    cursor.select(field.view(), anchor, caret);
    return cursor;
}

struct MoveCase {
    const char* name;
    std::string text;
    int width;
    std::size_t anchor, caret;
    Move move;
    bool extend;
    std::size_t expectedAnchor, expectedCaret;
};

// A worked case: in "\r\r\n" with the caret at 3, Left lands at 1, because the CR LF at 1 and 2 is
// one step. Another: "abc def ghi" at width 6 has lines starting at 0, 4 and 8, so Home from 6
// goes to 4.
TEST(TextCursor, KeysMoveTheCaretAndTheAnchor) {
    const MoveCase cases[] = {
        {"Left steps back a byte", "abc", 80, 2, 2, Move::Left, false, 1, 1},
        {"Left stops at the start", "abc", 80, 0, 0, Move::Left, false, 0, 0},
        {"Left steps over CR LF as one", "a\r\nb", 80, 3, 3, Move::Left, false, 1, 1},
        {"Left steps over a lone LF", "a\nb", 80, 2, 2, Move::Left, false, 1, 1},
        {"Left steps over a lone CR", "a\rb", 80, 2, 2, Move::Left, false, 1, 1},
        {"Left after CR CR LF keeps the pair whole", "\r\r\n", 80, 3, 3, Move::Left, false, 1, 1},
        {"Left ends a selection at its start", "abcd", 80, 1, 3, Move::Left, false, 1, 1},
        {"Left ends a backward selection at its start", "abcd", 80, 3, 1, Move::Left, false, 1, 1},
        {"Shift+Left grows a selection", "abcd", 80, 3, 3, Move::Left, true, 3, 2},
        {"Shift+Left shrinks a selection", "abcd", 80, 1, 3, Move::Left, true, 1, 2},
        {"Right steps over CR LF as one", "a\r\nb", 80, 1, 1, Move::Right, false, 3, 3},
        {"Right stops at the end", "ab", 80, 2, 2, Move::Right, false, 2, 2},
        {"Right ends a selection at its end", "abcd", 80, 3, 1, Move::Right, false, 3, 3},
        {"Shift+Right takes in a line break", "ab\r\ncd", 80, 0, 2, Move::Right, true, 0, 4},
        {"Ctrl+Right goes to the next word", "one two", 80, 0, 0, Move::WordRight, false, 4, 4},
        {"Ctrl+Right skips every blank", "one \t two", 80, 0, 0, Move::WordRight, false, 6, 6},
        {"Ctrl+Right from a blank", "a  b", 80, 1, 1, Move::WordRight, false, 3, 3},
        {"Ctrl+Right over a run of other characters", "a+=b", 80, 1, 1, Move::WordRight, false, 3, 3},
        {"Ctrl+Right stops before a line break", "one\r\ntwo", 80, 0, 0, Move::WordRight, false, 3, 3},
        {"Ctrl+Right steps over a line break", "one\r\ntwo", 80, 3, 3, Move::WordRight, false, 5, 5},
        {"Ctrl+Right over a Cyrillic word", "\xEF\xF0\xE8 x", 80, 0, 0, Move::WordRight, false, 4, 4},
        {"Ctrl+Right stops at the end", "one", 80, 3, 3, Move::WordRight, false, 3, 3},
        {"Ctrl+Shift+Right selects a word", "one two", 80, 0, 0, Move::WordRight, true, 0, 4},
        {"Ctrl+Left goes to the word's start", "one two", 80, 7, 7, Move::WordLeft, false, 4, 4},
        {"Ctrl+Left skips blanks first", "one two  ", 80, 9, 9, Move::WordLeft, false, 4, 4},
        {"Ctrl+Left steps over a line break", "one\r\ntwo", 80, 5, 5, Move::WordLeft, false, 3, 3},
        {"Ctrl+Left over a run of other characters", "a+=b", 80, 3, 3, Move::WordLeft, false, 1, 1},
        {"Ctrl+Left stops at the start", "  one", 80, 2, 2, Move::WordLeft, false, 0, 0},
        {"Home goes to the start of a wrapped line", "abc def ghi", 6, 6, 6, Move::LineHome, false, 4, 4},
        {"Home goes to the start of a line after CR LF", "ab\r\ncd", 80, 5, 5, Move::LineHome, false, 4, 4},
        {"End stops before a line break", "ab\r\ncd", 80, 0, 0, Move::LineEnd, false, 2, 2},
        {"End stops before the space a line wraps after", "abc def ghi", 6, 4, 4, Move::LineEnd, false, 7, 7},
        {"End of the last line is the end of the text", "abc def ghi", 6, 8, 8, Move::LineEnd, false, 11, 11},
        {"End of a line broken inside a word is the break", "abcdefghij", 4, 1, 1, Move::LineEnd, false, 4, 4},
        {"Shift+End selects to the line's end", "ab\r\ncd", 80, 0, 0, Move::LineEnd, true, 0, 2},
        {"Ctrl+Home goes to the start", "ab\r\ncd", 80, 5, 5, Move::TextHome, false, 0, 0},
        {"Ctrl+End goes to the end", "ab\r\ncd", 80, 1, 1, Move::TextEnd, false, 6, 6},
        {"Ctrl+Shift+End selects to the end", "ab\r\ncd", 80, 2, 2, Move::TextEnd, true, 2, 6},
    };
    for (const MoveCase& c : cases) {
        // Each case builds its own Field, since the text and the width both vary from case to
        // case.
        const Field field(c.text, c.width);
        TextCursor cursor = cursorAt(field, c.anchor, c.caret);
        cursor.move(field.view(), c.move, c.extend);
        EXPECT_EQ(cursor.anchor(), c.expectedAnchor) << c.name;
        EXPECT_EQ(cursor.position(), c.expectedCaret) << c.name;
    }
}

struct LinesCase {
    const char* name;
    std::string text;
    int width;
    std::size_t caret;
    // Each entry is one moveLines call with that many lines, negative for up. Counts beyond one
    // act as page moves and stop at the first or last line.
    std::vector<std::ptrdiff_t> moves;
    std::size_t expectedCaret;
};

// In "abcdef\r\nab\r\nabcdef" the lines start at 0, 8 and 12. Down from 5 ends at 10, the end of
// "ab", yet the next Down goes to 17, because the column of 5 is kept. After a TAB the caret sits
// at the 8-pixel stop, so on a line starting at 4 it goes to 12.
TEST(TextCursor, UpAndDownKeepTheColumn) {
    const LinesCase cases[] = {
        {"Down keeps the column", "abcdef\r\nabcdef", 80, 3, {1}, 11},
        {"Down to a shorter line goes to its end", "abcdef\r\nab", 80, 5, {1}, 10},
        {"Down through a shorter line keeps the column", "abcdef\r\nab\r\nabcdef", 80, 5, {1, 1}, 17},
        {"Down then Up comes back", "abcdef\r\nab", 80, 5, {1, -1}, 5},
        {"Up on the first line stays in its column", "abc\r\ndef", 80, 2, {-1}, 2},
        {"Down on the last line stays in its column", "abc\r\ndef", 80, 6, {1}, 6},
        {"a page down stops at the last line", "a\r\nb\r\nc", 80, 0, {5}, 6},
        {"a page up stops at the first line", "a\r\nb\r\nc", 80, 7, {-5}, 1},
        {"Down over wrapped lines", "abc def ghi", 6, 1, {1, 1}, 9},
        {"the column of a caret after a TAB is the tab stop", "\tb\r\nabcdefghijk", 80, 1, {1}, 12},
    };
    for (const LinesCase& c : cases) {
        const Field field(c.text, c.width);
        TextCursor cursor = cursorAt(field, c.caret, c.caret);
        for (const std::ptrdiff_t lines : c.moves)
            cursor.moveLines(field.view(), lines, false);
        EXPECT_EQ(cursor.position(), c.expectedCaret) << c.name;
        // extend is false, so the anchor must follow the caret after every move.
        EXPECT_EQ(cursor.anchor(), c.expectedCaret) << c.name;
    }
}

TEST(TextCursor, ShiftDownSelectsFromTheAnchor) {
    const Field field("abcdef\r\nabcdef", 80);
    TextCursor cursor = cursorAt(field, 3, 3);
    cursor.moveLines(field.view(), 1, true);
    EXPECT_EQ(cursor.anchor(), 3u);
    // With extend true the anchor stays at 3 and only the caret goes down to 11, on the second
    // line.
    EXPECT_EQ(cursor.position(), 11u);
}

TEST(TextCursor, OtherMovesForgetTheColumn) {
    const Field field("abcdef\r\nab\r\nabcdef", 80);
    TextCursor cursor = cursorAt(field, 5, 5);
    cursor.moveLines(field.view(), 1, false);
    ASSERT_EQ(cursor.position(), 10u);
    // Down from 5 left the caret at 10 with column 5 kept. Left takes it to 9, column 1, so the
    // next Down goes to 12 + 1 = 13.
    cursor.move(field.view(), Move::Left, false);
    cursor.moveLines(field.view(), 1, false);
    EXPECT_EQ(cursor.position(), 13u) << "the column of the caret after Left, not the one kept before";

    cursor.select(field.view(), 5, 5);
    cursor.moveLines(field.view(), 1, false);
    // Down from 5 again reaches 10. With the column forgotten, the next Down uses 10's own column
    // of 2 and lands at 12 + 2 = 14.
    cursor.forgetColumn();
    cursor.moveLines(field.view(), 1, false);
    EXPECT_EQ(cursor.position(), 14u);
}

struct WordCase {
    const char* name;
    std::string text;
    std::size_t at;
    std::size_t expectedAnchor, expectedCaret;
};

TEST(TextCursor, DoubleClickSelectsTheRunUnderIt) {
    const WordCase cases[] = {
        {"a word", "alpha beta gamma", 8, 6, 10},
        {"the first word", "alpha beta", 0, 0, 5},
        {"a run of blanks", "ab \t cd", 3, 2, 5},
        {"a run of other characters", "a+=b", 2, 1, 3},
        {"past the end, the last word", "ab cd", 5, 3, 5},
        {"a Cyrillic word", "\xEF\xF0\xE8 \xE2\xE5\xF2", 5, 4, 7},
        {"a line break selects nothing", "ab\r\ncd", 2, 2, 2},
        {"the LF of a CR LF puts the caret before the CR", "ab\r\ncd", 3, 2, 2},
        {"past a CR LF at the end, before it", "a\r\n", 3, 1, 1},
        {"an empty text", "", 0, 0, 0},
    };
    for (const WordCase& c : cases) {
        const Field field(c.text, 80);
        TextCursor cursor;
        // selectWord picks the run of word bytes, blanks or other characters around at. At the end
        // of the text it takes the run before it, and on a line break it selects nothing and
        // places the caret before the CR.
        cursor.selectWord(field.view(), c.at);
        EXPECT_EQ(cursor.anchor(), c.expectedAnchor) << c.name;
        EXPECT_EQ(cursor.position(), c.expectedCaret) << c.name;
    }
}

TEST(TextCursor, SelectionsNeverSplitACrLf) {
    const Field field("a\r\nb", 80);
    TextCursor cursor;
    // Anchor 2 falls between CR and LF and moves back to 1. Caret 99 is past the end and is held
    // to 4.
    cursor.select(field.view(), 2, 99);
    EXPECT_EQ(cursor.anchor(), 1u);
    EXPECT_EQ(cursor.position(), 4u);
    // Moving the caret to 2 with extend lands before the CR at 1, not between CR and LF.
    cursor.moveTo(field.view(), 2, true);
    EXPECT_EQ(cursor.anchor(), 1u);
    EXPECT_EQ(cursor.position(), 1u);
    // selectAll takes only the text, and the selection covers every byte, 0 to 4.
    cursor.selectAll(field.text);
    EXPECT_EQ(cursor.selectionStart(), 0u);
    EXPECT_EQ(cursor.selectionEnd(), 4u);
}

} // namespace

TEST(TextCursor, Utf8CharactersMoveAndSelectAsOne) {
    // "Привет мир" is 12 bytes, a space and 6 bytes.
    const std::string privetMir = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80";
    // Worked wrap case: at 8 pixels, with one pixel per character, "Привет " takes 7 and "мир"
    // would pass 8. The line therefore breaks after the space, and End stops before that hanging
    // space, at byte 12.
    const MoveCase cases[] = {
        {"Right steps over a two-byte character",
         "a\xD0\x9F"
         "b",
         80, 1, 1, Move::Right, false, 3, 3},
        {"Left steps over a two-byte character",
         "a\xD0\x9F"
         "b",
         80, 3, 3, Move::Left, false, 1, 1},
        {"Right steps over a four-byte character", "\xF0\x9F\x98\x80!", 80, 0, 0, Move::Right, false, 4, 4},
        {"Left steps over one stand-in", "a\x80\x80", 80, 3, 3, Move::Left, false, 2, 2},
        {"Right steps over the lead of a cut sequence alone", "\xE2\x82", 80, 0, 0, Move::Right, false, 1, 1},
        {"Shift+Right takes a whole character", "\xD0\x9F\xD0\x9F", 80, 0, 0, Move::Right, true, 0, 2},
        {"Ctrl+Right over a Cyrillic word", privetMir, 80, 0, 0, Move::WordRight, false, 13, 13},
        {"Ctrl+Left over a Cyrillic word", privetMir, 80, 19, 19, Move::WordLeft, false, 13, 13},
        {"stand-ins are other characters",
         "ab\x80\x81"
         "cd",
         80, 0, 0, Move::WordRight, false, 2, 2},
        {"Ctrl+Right over stand-ins",
         "ab\x80\x81"
         "cd",
         80, 2, 2, Move::WordRight, false, 4, 4},
        {"Ctrl+Left over a character that is no letter", "a\xF0\x9F\x98\x80", 80, 5, 5, Move::WordLeft, false, 1, 1},
        {"End of a wrapped line of two-byte characters", privetMir, 8, 0, 0, Move::LineEnd, false, 12, 12},
    };
    for (const MoveCase& c : cases) {
        // The same MoveCase table shape, laid out as UTF-8, so each step covers a whole character.
        // A byte that does not join a sequence is one step of its own.
        const Field field(c.text, c.width, FieldEncoding::Utf8);
        TextCursor cursor = cursorAt(field, c.anchor, c.caret);
        cursor.move(field.view(), c.move, c.extend);
        EXPECT_EQ(cursor.anchor(), c.expectedAnchor) << c.name;
        EXPECT_EQ(cursor.position(), c.expectedCaret) << c.name;
    }

    // The text holds three two-byte characters at bytes 0 to 5, CR LF at 6 and 7, and abcd from 8.
    const Field field("\xD0\x9F\xD0\x9F\xD0\x9F\r\nabcd", 80, FieldEncoding::Utf8);
    // Anchor 5 and caret 3 are both inside characters, so they start at 4 and 2.
    TextCursor cursor = cursorAt(field, 5, 3);
    EXPECT_EQ(cursor.anchor(), 4u) << "a position inside a character goes to its start";
    EXPECT_EQ(cursor.position(), 2u);
    // Caret 2 is one character, 64 wide, into its line. One character into the line starting at 8
    // is 9.
    cursor.moveLines(field.view(), 1, false);
    EXPECT_EQ(cursor.position(), 9u) << "Down keeps the column of one character";
    cursor.moveLines(field.view(), -1, false);
    EXPECT_EQ(cursor.position(), 2u);

    // "ab " takes bytes 0 to 2 and the Cyrillic word runs from 3 to 15. Position 6 lies inside its
    // third character, so the whole word, 3 to 15, is selected.
    const Field words("ab " + privetMir, 80, FieldEncoding::Utf8);
    cursor.selectWord(words.view(), 6);
    EXPECT_EQ(cursor.anchor(), 3u);
    EXPECT_EQ(cursor.position(), 15u);
}
