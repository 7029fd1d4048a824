// SPDX-License-Identifier: MIT
#pragma once

#include "ui/textfield/model/WrapLayout.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

// Which bytes are word characters (the code page's letters and digits, and '_'); in UTF-8 and
// double-byte code pages only the ASCII bytes count. Spaces, TABs and line breaks are told apart by their bytes,
// whatever this table says of them.
using WordBytes = std::array<bool, 256>;

// What a cursor moves over: the bytes of a field, their wrapped lines, its word characters, how
// its bytes make characters and, in UTF-8 and double-byte code pages, which characters past ASCII
// are word characters.
struct CursorText {
    std::string_view bytes;
    const WrapLayout& lines;
    const WordBytes& words;
    FieldEncoding encoding = FieldEncoding::SingleByte;
    bool (*isWordCharacter)(char32_t) = nullptr;
};

// Positions between characters: a CR LF is one character, a lone CR or LF is one too, and so is a
// UTF-8 sequence.
std::size_t positionBefore(std::string_view text, std::size_t position, FieldEncoding encoding);
std::size_t positionAfter(std::string_view text, std::size_t position, FieldEncoding encoding);
// The position clamped to the text and moved off the middle of a CR LF or of a UTF-8 sequence.
std::size_t wholePosition(std::string_view text, std::size_t position, FieldEncoding encoding);

// Where Ctrl+Left and Ctrl+Right go: the start of the word (or run of other characters) before,
// or of the next one after position. A line break is a stop of its own.
std::size_t wordStartBefore(const CursorText& text, std::size_t position);
std::size_t wordStartAfter(const CursorText& text, std::size_t position);

// The caret and the anchor of the selection in a text field, and what the navigation keys do to
// them. Moves keep the caret on whole characters. Moves up and down keep the column where they
// began until a move along the text, a new selection, an edit or forgetColumn().
class TextCursor {
public:
    // The keys that move along the text: Left, Right, Ctrl+Left, Ctrl+Right, Home, End, Ctrl+Home
    // and Ctrl+End.
    enum class Move { Left, Right, WordLeft, WordRight, LineHome, LineEnd, TextHome, TextEnd };

    std::size_t anchor() const { return m_anchor; }
    std::size_t position() const { return m_position; }
    bool hasSelection() const { return m_anchor != m_position; }
    std::size_t selectionStart() const { return std::min(m_anchor, m_position); }
    std::size_t selectionEnd() const { return std::max(m_anchor, m_position); }

    // A key's move; with extend (Shift), the anchor stays and the selection grows or shrinks.
    void move(const CursorText& text, Move move, bool extend);
    // Up (negative) or down by a number of lines (one for the arrow keys, a page for Page Up and
    // Page Down), in the column kept; the first and the last line stop it.
    void moveLines(const CursorText& text, std::ptrdiff_t lines, bool extend);
    // The caret to a position (a click, a drag), made whole; the column stays.
    void moveTo(const CursorText& text, std::size_t position, bool extend);

    // Selects from anchor to position, both made whole.
    void select(const CursorText& text, std::size_t anchor, std::size_t position);
    void selectAll(std::string_view text);
    // The word, or run of blanks or other characters, at position (a double click); at a line
    // break, or in an empty text, only the caret moves there.
    void selectWord(const CursorText& text, std::size_t position);
    // Positions that an edit gives, taken as they are.
    void placeAfterEdit(std::size_t anchor, std::size_t position);

    void forgetColumn() { m_column = -1; }

private:
    std::size_t target(const CursorText& text, Move move, bool extend) const;

    std::size_t m_anchor = 0;
    std::size_t m_position = 0;
    // The x kept while moving up and down, in 1/64 pixel; negative when none.
    WrapLayout::Fixed m_column = -1;
};
