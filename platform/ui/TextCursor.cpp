// SPDX-License-Identifier: MIT
#include "ui/TextCursor.h"

#include <algorithm>
#include <limits>

namespace {

// Classes that word movement and word selection compare runs of bytes by.
enum class ByteClass { Blank, LineBreak, Word, Other };

ByteClass classOf(const WordBytes& words, char byte) {
    if (byte == ' ' || byte == '\t')
        return ByteClass::Blank;
    if (byte == '\r' || byte == '\n')
        return ByteClass::LineBreak;
    // The table is indexed as unsigned char, so bytes above 127 map to entries 128 to 255 rather
    // than to negative indexes.
    return words[static_cast<unsigned char>(byte)] ? ByteClass::Word : ByteClass::Other;
}

} // namespace

// A CR LF pair is one step: in "a\r\nb", 3 goes back to 1. Position 0 stays at 0.
std::size_t positionBefore(std::string_view text, std::size_t position) {
    if (position >= 2 && text[position - 1] == '\n' && text[position - 2] == '\r')
        return position - 2;
    return position == 0 ? 0 : position - 1;
}

std::size_t positionAfter(std::string_view text, std::size_t position) {
    // Past the end clamps to the size; otherwise a CR directly followed by LF is skipped as one
    // unit.
    if (position >= text.size())
        return text.size();
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n')
        return position + 2;
    return position + 1;
}

// Clamps to the text and moves a position that falls between CR and LF back before the CR: in
// "a\r\nb", 2 becomes 1. The caret and anchor never split the pair.
std::size_t wholePosition(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    if (position > 0 && position < text.size() && text[position - 1] == '\r' && text[position] == '\n')
        --position;
    return position;
}

// Skips the run of bytes of the starting class (blanks have no run to skip), then any blanks. In
// "ab  cd", 0 goes to 4. A line break is a word of its own, passed as one step.
std::size_t wordStartAfter(const CursorText& text, std::size_t position) {
    const std::string_view bytes = text.bytes;
    if (position >= bytes.size())
        return bytes.size();
    const ByteClass start = classOf(text.words, bytes[position]);
    if (start == ByteClass::LineBreak)
        return positionAfter(bytes, position);
    while (start != ByteClass::Blank && position < bytes.size() && classOf(text.words, bytes[position]) == start)
        ++position;
    while (position < bytes.size() && classOf(text.words, bytes[position]) == ByteClass::Blank)
        ++position;
    return position;
}

// Backs over blanks, then over the run before them: in "ab  cd", 4 goes to 0. A line break before
// the blanks is one step, so the caret stops at the end of the previous line.
std::size_t wordStartBefore(const CursorText& text, std::size_t position) {
    const std::string_view bytes = text.bytes;
    while (position > 0 && classOf(text.words, bytes[position - 1]) == ByteClass::Blank)
        --position;
    if (position == 0)
        return 0;
    const ByteClass run = classOf(text.words, bytes[position - 1]);
    if (run == ByteClass::LineBreak)
        return positionBefore(bytes, position);
    while (position > 0 && classOf(text.words, bytes[position - 1]) == run)
        --position;
    return position;
}

void TextCursor::move(const CursorText& text, Move move, bool extend) {
    forgetColumn();
    moveTo(text.bytes, target(text, move, extend), extend);
}

std::size_t TextCursor::target(const CursorText& text, Move move, bool extend) const {
    const std::string_view bytes = text.bytes;
    // Without extend, Left and Right on a selection collapse it to its start or end instead of
    // moving from the caret.
    const bool collapse = hasSelection() && !extend;
    switch (move) {
    case Move::Left:
        return collapse ? selectionStart() : positionBefore(bytes, m_position);
    case Move::Right:
        return collapse ? selectionEnd() : positionAfter(bytes, m_position);
    case Move::WordLeft:
        return wordStartBefore(text, m_position);
    case Move::WordRight:
        return wordStartAfter(text, m_position);
    case Move::LineHome:
        return text.lines.lineStart(text.lines.lineOf(m_position));
    case Move::LineEnd:
        // The end of a wrapped line is as far right as a click can put the caret on it.
        return text.lines.positionAt(bytes, text.lines.lineOf(m_position),
                                     std::numeric_limits<WrapLayout::Fixed>::max());
    case Move::TextHome:
        return 0;
    case Move::TextEnd:
        return bytes.size();
    }
    // Only reached for a value outside the enumeration; the caret stays where it is.
    return m_position;
}

void TextCursor::moveLines(const CursorText& text, std::ptrdiff_t lines, bool extend) {
    const std::size_t line = text.lines.lineOf(m_position);
    // m_column keeps the caret's x across repeated up and down moves, so passing a short line does
    // not lose the column; a negative value means it was forgotten.
    if (m_column < 0)
        m_column = text.lines.xOf(text.bytes, line, m_position);
    const auto last = static_cast<std::ptrdiff_t>(text.lines.lineCount()) - 1;
    const auto targetLine = std::clamp(static_cast<std::ptrdiff_t>(line) + lines, std::ptrdiff_t{0}, last);
    moveTo(text.bytes, text.lines.positionAt(text.bytes, static_cast<std::size_t>(targetLine), m_column), extend);
}

void TextCursor::moveTo(std::string_view text, std::size_t position, bool extend) {
    // Without extend the anchor follows the caret, which leaves no selection.
    m_position = wholePosition(text, position);
    if (!extend)
        m_anchor = m_position;
}

void TextCursor::select(std::string_view text, std::size_t anchor, std::size_t position) {
    m_anchor = wholePosition(text, anchor);
    m_position = wholePosition(text, position);
    forgetColumn();
}

void TextCursor::selectAll(std::string_view text) {
    // 0 and the size never fall inside a CR LF pair, so no adjustment is needed.
    m_anchor = 0;
    m_position = text.size();
    forgetColumn();
}

void TextCursor::selectWord(const CursorText& text, std::size_t position) {
    const std::string_view bytes = text.bytes;
    // At the end of the text the word before the caret is taken, so a double click past the last
    // byte still selects.
    if (position == bytes.size() && position > 0)
        --position;
    // On an empty text or a line break the selection stays empty at that position.
    if (bytes.empty() || classOf(text.words, bytes[position]) == ByteClass::LineBreak) {
        select(bytes, position, position);
        return;
    }
    const ByteClass run = classOf(text.words, bytes[position]);
    std::size_t start = position;
    std::size_t end = position;
    // Extends both ways over bytes of the same class, so a run of blanks or of other bytes is
    // selected as a unit too.
    while (start > 0 && classOf(text.words, bytes[start - 1]) == run)
        --start;
    while (end < bytes.size() && classOf(text.words, bytes[end]) == run)
        ++end;
    select(bytes, start, end);
}

// Taken as given, without the CR LF adjustment; the caller supplies whole positions.
void TextCursor::placeAfterEdit(std::size_t anchor, std::size_t position) {
    m_anchor = anchor;
    m_position = position;
    forgetColumn();
}
