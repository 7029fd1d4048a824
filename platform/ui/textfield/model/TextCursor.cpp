// SPDX-License-Identifier: MIT
#include "ui/textfield/model/TextCursor.h"

#include <algorithm>
#include <limits>

namespace {

// Classes for word moves and double clicks: a stop comes wherever the class changes.
enum class ByteClass { Blank, LineBreak, Word, Other };

// The class of the character that starts at position (position < the text's size).
ByteClass classAt(const CursorText& text, std::size_t position) {
    const char byte = text.bytes[position];
    if (byte == ' ' || byte == '\t')
        return ByteClass::Blank;
    if (byte == '\r' || byte == '\n')
        return ByteClass::LineBreak;
    if (text.encoding.isMultiByte() && static_cast<unsigned char>(byte) >= 0x80) {
        const char32_t codePoint = characterAt(text.bytes, position, text.encoding).codePoint;
        return !FieldUtf8::isStandIn(codePoint) && text.isWordCharacter(codePoint) ? ByteClass::Word : ByteClass::Other;
    }
    return text.words[static_cast<unsigned char>(byte)] ? ByteClass::Word : ByteClass::Other;
}

// The start of the character before position (position > 0), CR LF apart.
std::size_t characterBefore(const CursorText& text, std::size_t position) {
    return characterStart(text.bytes, position - 1, text.encoding);
}

} // namespace

std::size_t positionBefore(std::string_view text, std::size_t position, FieldEncoding encoding) {
    // A CR LF is one step back: in "a\r\nb", 3 gives 1.
    if (position >= 2 && text[position - 1] == '\n' && text[position - 2] == '\r')
        return position - 2;
    return position == 0 ? 0 : characterStart(text, position - 1, encoding);
}

std::size_t positionAfter(std::string_view text, std::size_t position, FieldEncoding encoding) {
    if (position >= text.size())
        return text.size();
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n')
        return position + 2;
    return position + characterLength(text, position, encoding);
}

std::size_t wholePosition(std::string_view text, std::size_t position, FieldEncoding encoding) {
    position = characterStart(text, std::min(position, text.size()), encoding);
    // Between CR and LF goes back before the CR: in "a\r\nb", 2 becomes 1.
    if (position > 0 && position < text.size() && text[position - 1] == '\r' && text[position] == '\n')
        --position;
    return position;
}

std::size_t wordStartAfter(const CursorText& text, std::size_t position) {
    const std::string_view bytes = text.bytes;
    if (position >= bytes.size())
        return bytes.size();
    const ByteClass start = classAt(text, position);
    // A line break is a stop of its own, stepped over whole, CR LF included.
    if (start == ByteClass::LineBreak)
        return positionAfter(bytes, position, text.encoding);
    // Skips the run of the starting class, then the blanks after it byte by byte (blanks are one
    // byte): in "foo  bar", 0 gives 5.
    while (start != ByteClass::Blank && position < bytes.size() && classAt(text, position) == start)
        position += characterLength(bytes, position, text.encoding);
    while (position < bytes.size() && classAt(text, position) == ByteClass::Blank)
        ++position;
    return position;
}

std::size_t wordStartBefore(const CursorText& text, std::size_t position) {
    const std::string_view bytes = text.bytes;
    // Blanks before position are skipped first: in "foo bar", 7 gives 4 and 4 gives 0.
    while (position > 0 && classAt(text, position - 1) == ByteClass::Blank)
        --position;
    if (position == 0)
        return 0;
    const ByteClass run = classAt(text, characterBefore(text, position));
    // A line break reached, even across skipped blanks, is stepped back over alone, CR LF as one.
    if (run == ByteClass::LineBreak)
        return positionBefore(bytes, position, text.encoding);
    while (position > 0) {
        const std::size_t before = characterBefore(text, position);
        if (classAt(text, before) != run)
            break;
        position = before;
    }
    return position;
}

void TextCursor::move(const CursorText& text, Move move, bool extend) {
    forgetColumn();
    moveTo(text, target(text, move, extend), extend);
}

std::size_t TextCursor::target(const CursorText& text, Move move, bool extend) const {
    const std::string_view bytes = text.bytes;
    // Without Shift, Left and Right collapse a selection to its near end; word moves start from
    // the caret instead.
    const bool collapse = hasSelection() && !extend;
    switch (move) {
    case Move::Left:
        return collapse ? selectionStart() : positionBefore(bytes, m_position, text.encoding);
    case Move::Right:
        return collapse ? selectionEnd() : positionAfter(bytes, m_position, text.encoding);
    case Move::WordLeft:
        return wordStartBefore(text, m_position);
    case Move::WordRight:
        return wordStartAfter(text, m_position);
    case Move::LineHome:
        // lineOf puts a position equal to a line start on that line, so a caret at a wrap point is
        // on the lower line.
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
    // Only for a value outside the enum: the caret stays.
    return m_position;
}

void TextCursor::moveLines(const CursorText& text, std::ptrdiff_t lines, bool extend) {
    const std::size_t line = text.lines.lineOf(m_position);
    // The first vertical move records the caret's x; moveTo keeps it, so passing a short line does
    // not pull later lines left.
    if (m_column < 0)
        m_column = text.lines.xOf(text.bytes, line, m_position);
    const auto last = static_cast<std::ptrdiff_t>(text.lines.lineCount()) - 1;
    const auto targetLine = std::clamp(static_cast<std::ptrdiff_t>(line) + lines, std::ptrdiff_t{0}, last);
    moveTo(text, text.lines.positionAt(text.bytes, static_cast<std::size_t>(targetLine), m_column), extend);
}

void TextCursor::moveTo(const CursorText& text, std::size_t position, bool extend) {
    // A position inside a CR LF or multi-byte character lands on its start; without extend the
    // anchor follows, dropping any selection.
    m_position = wholePosition(text.bytes, position, text.encoding);
    if (!extend)
        m_anchor = m_position;
}

void TextCursor::select(const CursorText& text, std::size_t anchor, std::size_t position) {
    m_anchor = wholePosition(text.bytes, anchor, text.encoding);
    m_position = wholePosition(text.bytes, position, text.encoding);
    forgetColumn();
}

void TextCursor::selectAll(std::string_view text) {
    m_anchor = 0;
    m_position = text.size();
    forgetColumn();
}

void TextCursor::selectWord(const CursorText& text, std::size_t position) {
    const std::string_view bytes = text.bytes;
    // At the end the character before is taken: in "ab", 2 selects 0..2.
    if (position == bytes.size() && position > 0)
        --position;
    position = characterStart(bytes, position, text.encoding);
    // At a line break only the caret moves; at the LF of a CR LF, select's wholePosition puts it
    // before the CR.
    if (bytes.empty() || classAt(text, position) == ByteClass::LineBreak) {
        select(text, position, position);
        return;
    }
    const ByteClass run = classAt(text, position);
    std::size_t start = position;
    std::size_t end = position;
    // The run grows both ways over one class, never across a line break: in "ab cd", 4 selects
    // 3..5.
    while (start > 0 && classAt(text, characterBefore(text, start)) == run)
        start = characterBefore(text, start);
    while (end < bytes.size() && classAt(text, end) == run)
        end += characterLength(bytes, end, text.encoding);
    select(text, start, end);
}

void TextCursor::placeAfterEdit(std::size_t anchor, std::size_t position) {
    // Unlike select, not made whole: the edit must give character boundaries.
    m_anchor = anchor;
    m_position = position;
    forgetColumn();
}
