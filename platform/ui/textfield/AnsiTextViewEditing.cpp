// SPDX-License-Identifier: MIT
// The edits of AnsiTextView: what the user types, pastes, cuts and undoes, all through one replace
// that keeps the layout, the caret, the screen readers and the owner told.
#include "ui/textfield/AnsiTextView.h"

#include "core/BigBuffers.h"
#include "core/text/TextFiles.h"
#include "ui/textfield/ByteMimeData.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

void AnsiTextView::undo() {
    if (!m_buffer.canUndo())
        return;
    const ByteEditBuffer::Change next = m_buffer.undoChange();
    const QString removed = textForAccessibility(next.pos, next.removed);
    const ByteEditBuffer::Change change = m_buffer.undo();
    afterChange(change, removed);
    // The restored bytes come back selected, as a classic edit control shows them (in UTF-8 from
    // and to whole characters: the edit may have been made in another code page).
    m_cursor.select(cursorText(), change.pos, change.pos + change.inserted);
    caretMoved();
    emit userEdited();
}

void AnsiTextView::cut() {
    if (!hasSelection())
        return;
    copy();
    deleteSelection();
}

void AnsiTextView::copy() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setMimeData(new ByteMimeData(bigCopy(selectedBytes()), m_chars, m_clipboardLf));
}

void AnsiTextView::paste() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const auto* own = dynamic_cast<const ByteMimeData*>(clipboard->mimeData());
    std::string bytes = ToCrLfLineBreaks(own && own->chars() == m_chars ? bigCopy(own->bytes())
                                                                        : m_chars.fromUnicode(clipboard->text()));
    if (!bytes.empty())
        userReplace(selectionStart(), selectionEnd() - selectionStart(), std::move(bytes),
                    ByteEditBuffer::EditKind::Other);
}

void AnsiTextView::deleteSelection() {
    if (hasSelection())
        userReplace(selectionStart(), selectionEnd() - selectionStart(), std::string(),
                    ByteEditBuffer::EditKind::Other);
}

void AnsiTextView::userReplace(std::size_t pos, std::size_t count, std::string bytes, ByteEditBuffer::EditKind kind) {
    if (count == 0 && bytes.empty())
        return;
    if (m_buffer.size() - count + bytes.size() > WrapLayout::maxTextSize) {
        QApplication::beep();
        return;
    }
    const QString removed = textForAccessibility(pos, count);
    afterChange(m_buffer.replace(pos, count, std::move(bytes), kind), removed);
    emit userEdited();
}

void AnsiTextView::replaceAsUser(std::size_t start, std::size_t end, const QString& text) {
    start = std::min(start, m_buffer.size());
    end = std::clamp(end, start, m_buffer.size());
    userReplace(start, end - start, ToCrLfLineBreaks(m_chars.fromUnicode(text)), ByteEditBuffer::EditKind::Other);
}

void AnsiTextView::typeText(const QString& text) {
    std::string bytes = m_chars.fromUnicode(text);
    userReplace(selectionStart(), selectionEnd() - selectionStart(), std::move(bytes),
                ByteEditBuffer::EditKind::Typing);
}

void AnsiTextView::afterChange(const ByteEditBuffer::Change& change, const QString& removed) {
    m_offsets.forgetFrom(change.pos);
    m_chars.forgetFrom(change.pos);
    m_layout.update(m_buffer.text(), change.pos, change.removed, change.inserted);
    reportTextChange(change.pos, removed, change.inserted);
    // Removing bytes can join a sequence or a pair around the caret; it goes to the joined character's start.
    const std::size_t end = wholePosition(m_buffer.text(), change.pos + change.inserted, m_chars.encoding());
    m_cursor.placeAfterEdit(end, end);
    updateScrollBar();
    caretMoved();
    restartCaretBlink();
    viewport()->update();
}
