// SPDX-License-Identifier: MIT
// Keyboard, mouse, drag and drop, and input methods of AnsiTextView.
#include "ui/textfield/AnsiTextView.h"

#include "core/text/TextFiles.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

// keyAction classifies a key into one of these values, and runKeyAction carries the value out.
// event() uses only whether the value is None to decide whether to claim a shortcut.
enum class AnsiTextView::KeyAction {
    None,
    Type,
    Enter,
    Backspace,
    Delete,
    Undo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    Left,
    Right,
    WordLeft,
    WordRight,
    Up,
    Down,
    Home,
    End,
    TextHome,
    TextEnd,
    PageUp,
    PageDown,
    ContextMenu,
};

namespace {

// Every UTF-16 unit must be at or above a space and must not be DEL. Tab (0x09) therefore never
// types, and keys whose text is empty, such as bare modifiers, are not printable.
bool isPrintable(const QString& text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; });
}

// How often the view scrolls while a selection is dragged past its edge.
constexpr int dragScrollInterval = 50;

} // namespace

AnsiTextView::KeyAction AnsiTextView::keyAction(const QKeyEvent* event) const {
    // Removing the keypad and group-switch bits makes number-pad keys and layout switching
    // classify like the main keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const Qt::KeyboardModifiers withoutShift = modifiers & ~Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    const int key = event->key();

    // Ctrl+Insert, Shift+Insert and Shift+Delete are checked before anything else, and they work
    // even when m_editShortcuts is off.
    if (key == Qt::Key_Insert && modifiers == Qt::ControlModifier)
        return KeyAction::Copy;
    if (key == Qt::Key_Insert && modifiers == Qt::ShiftModifier)
        return KeyAction::Paste;
    if (key == Qt::Key_Delete && modifiers == Qt::ShiftModifier)
        return KeyAction::Cut;
    // With m_editShortcuts off, a combination such as Ctrl+C reaches the end of this method as a
    // Ctrl key with no Alt and becomes None, so it is left to the window.
    if (m_editShortcuts) {
        const std::pair<QKeySequence::StandardKey, KeyAction> edits[] = {
            {QKeySequence::Undo, KeyAction::Undo},           {QKeySequence::Cut, KeyAction::Cut},
            {QKeySequence::Copy, KeyAction::Copy},           {QKeySequence::Paste, KeyAction::Paste},
            {QKeySequence::SelectAll, KeyAction::SelectAll},
        };
        for (const auto& [sequence, action] : edits)
            if (event->matches(sequence))
                return action;
    }
    // "plain" allows Shift, so Shift with a movement key extends the selection.
    const bool plain = withoutShift == Qt::NoModifier;
    switch (key) {
    case Qt::Key_Backspace:
        return plain ? KeyAction::Backspace : KeyAction::None;
    case Qt::Key_Delete:
        // Delete must have no modifiers at all, because Shift+Delete was already taken as Cut.
        return modifiers == Qt::NoModifier ? KeyAction::Delete : KeyAction::None;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return plain ? KeyAction::Enter : KeyAction::None;
    case Qt::Key_Left:
        // Ctrl, with or without Shift, moves by word. Any other modifier gives None.
        return plain ? KeyAction::Left : withoutShift == Qt::ControlModifier ? KeyAction::WordLeft : KeyAction::None;
    case Qt::Key_Right:
        return plain ? KeyAction::Right : withoutShift == Qt::ControlModifier ? KeyAction::WordRight : KeyAction::None;
    case Qt::Key_Up:
        return plain ? KeyAction::Up : KeyAction::None;
    case Qt::Key_Down:
        return plain ? KeyAction::Down : KeyAction::None;
    case Qt::Key_Home:
        return plain ? KeyAction::Home : withoutShift == Qt::ControlModifier ? KeyAction::TextHome : KeyAction::None;
    case Qt::Key_End:
        return plain ? KeyAction::End : withoutShift == Qt::ControlModifier ? KeyAction::TextEnd : KeyAction::None;
    case Qt::Key_PageUp:
        return plain ? KeyAction::PageUp : KeyAction::None;
    case Qt::Key_PageDown:
        return plain ? KeyAction::PageDown : KeyAction::None;
    case Qt::Key_F10:
        return modifiers == Qt::ShiftModifier ? KeyAction::ContextMenu : KeyAction::None;
    default:
        break;
    }
    // Ctrl+key and Alt+key stay with the window (its menus, Alt+Space for the system menu); AltGr
    // combinations that type arrive with both Ctrl and Alt on some keyboards.
    const bool alt = modifiers & Qt::AltModifier;
    // Typing needs either both Ctrl and Alt or neither. Ctrl+Alt+Q, which types a character on
    // some layouts, types; Alt+F gives None and goes to the menus.
    const bool typing = control == alt;
    // Meta never types.
    return typing && !(modifiers & Qt::MetaModifier) && isPrintable(event->text()) ? KeyAction::Type : KeyAction::None;
}

bool AnsiTextView::event(QEvent* event) {
    // Paint events for the view widget itself, not for its viewport, are drawn by paintFrame and
    // are not passed on to the scroll area.
    if (event->type() == QEvent::Paint) {
        paintFrame();
        return true;
    }
    // Claiming the override for every key this view handles stops a window shortcut on the same
    // key from taking it, so the key arrives at keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyAction(keyEvent) != KeyAction::None) {
            keyEvent->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void AnsiTextView::keyPressEvent(QKeyEvent* event) {
    const KeyAction action = keyAction(event);
    if (action == KeyAction::None) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    event->accept();
    runKeyAction(action, event);
}

void AnsiTextView::runKeyAction(KeyAction action, const QKeyEvent* event) {
    // Shift is read from the event itself, so it matters only to the movement actions below.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool vertical = action == KeyAction::Up || action == KeyAction::Down || action == KeyAction::PageUp ||
                          action == KeyAction::PageDown;
    // After any other key, the next move up or down starts from the caret's own column.
    if (!vertical)
        m_cursor.forgetColumn();
    using Kind = ByteEditBuffer::EditKind;
    switch (action) {
    case KeyAction::None:
        break;
    case KeyAction::Type:
        typeText(event->text());
        break;
    case KeyAction::Enter:
        // Enter always inserts CR LF, replacing any selection, as typing.
        userReplace(selectionStart(), selectionEnd() - selectionStart(), "\r\n", Kind::Typing);
        break;
    case KeyAction::Backspace:
        if (hasSelection())
            deleteSelection();
        else if (const std::size_t caret = m_cursor.position(); caret > 0)
            userReplace(positionBefore(text(), caret, m_chars.encoding()),
                        caret - positionBefore(text(), caret, m_chars.encoding()), {}, Kind::Backspace);
        break;
    case KeyAction::Delete:
        if (hasSelection())
            deleteSelection();
        else if (const std::size_t caret = m_cursor.position(); caret < m_buffer.size())
            userReplace(caret, positionAfter(text(), caret, m_chars.encoding()) - caret, {}, Kind::Delete);
        break;
    case KeyAction::Undo:
        undo();
        break;
    case KeyAction::Cut:
        cut();
        break;
    case KeyAction::Copy:
        copy();
        break;
    case KeyAction::Paste:
        paste();
        break;
    case KeyAction::SelectAll:
        selectAll();
        break;
    case KeyAction::Left:
        moveCaret(TextCursor::Move::Left, extend);
        break;
    case KeyAction::Right:
        moveCaret(TextCursor::Move::Right, extend);
        break;
    case KeyAction::WordLeft:
        moveCaret(TextCursor::Move::WordLeft, extend);
        break;
    case KeyAction::WordRight:
        moveCaret(TextCursor::Move::WordRight, extend);
        break;
    case KeyAction::Up:
        moveCaretLines(-1, extend);
        break;
    case KeyAction::Down:
        moveCaretLines(1, extend);
        break;
    case KeyAction::Home:
        moveCaret(TextCursor::Move::LineHome, extend);
        break;
    case KeyAction::End:
        moveCaret(TextCursor::Move::LineEnd, extend);
        break;
    case KeyAction::TextHome:
        moveCaret(TextCursor::Move::TextHome, extend);
        break;
    case KeyAction::TextEnd:
        moveCaret(TextCursor::Move::TextEnd, extend);
        break;
    case KeyAction::PageUp:
    case KeyAction::PageDown: {
        // The scroll bar is moved first, by the same count as the caret moves in lines, so the
        // caret stays at about the same row on screen.
        const int page = visibleLineCount() * (action == KeyAction::PageUp ? -1 : 1);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        moveCaretLines(page, extend);
        break;
    }
    case KeyAction::ContextMenu:
        // A keyboard menu request is anchored at the caret's lower-left corner, in screen
        // coordinates.
        emit contextMenuRequested(viewport()->mapToGlobal(caretRect().bottomLeft()));
        break;
    }
}

// Caret movement

void AnsiTextView::moveCaret(TextCursor::Move move, bool extend) {
    // All three move helpers finish with showCaret, so each move is scrolled to and the caret is
    // shown at once.
    m_cursor.move(cursorText(), move, extend);
    showCaret();
}

void AnsiTextView::moveCaretLines(std::ptrdiff_t lines, bool extend) {
    m_cursor.moveLines(cursorText(), lines, extend);
    showCaret();
}

void AnsiTextView::moveCaretTo(std::size_t position, bool extend) {
    m_cursor.moveTo(cursorText(), position, extend);
    showCaret();
}

// Scrolls to the caret where it moved, shown at once rather than in the blink's off phase.
void AnsiTextView::showCaret() {
    caretMoved();
    restartCaretBlink();
}

// Mouse

void AnsiTextView::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored so that the parent widget can handle them.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_cursor.forgetColumn();
    m_selecting = true;
    // Shift+click extends from the existing anchor. m_selecting marks a press started here, which
    // later moves extend.
    moveCaretTo(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void AnsiTextView::mouseMoveEvent(QMouseEvent* event) {
    // Moves only act while a press started here and the left button is still held.
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragPoint = event->position().toPoint();
    // Only leaving the viewport above or below starts automatic scrolling; a pointer off to the
    // side does not.
    const bool outside = m_dragPoint.y() < 0 || m_dragPoint.y() >= viewport()->height();
    // A running timer is not restarted, so the ticks keep a steady interval while the pointer
    // moves outside.
    if (outside && !m_dragScrollTimer.isActive())
        m_dragScrollTimer.start(dragScrollInterval, this);
    else if (!outside)
        m_dragScrollTimer.stop();
    moveCaretTo(positionAt(m_dragPoint), true);
}

// Each tick scrolls one step toward the side the pointer left. It then extends the selection
// directly, without showCaret, so the blink is not restarted; the screen reader is still told and
// the viewport is repainted.
void AnsiTextView::autoScrollDrag() {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (m_dragPoint.y() < 0 ? -1 : 1));
    // The y coordinate is clamped to 0..height-1, so positionAt always lands on the viewport's
    // edge row.
    const QPoint inside(m_dragPoint.x(), std::clamp(m_dragPoint.y(), 0, viewport()->height() - 1));
    m_cursor.moveTo(cursorText(), positionAt(inside), true);
    reportCaret();
    viewport()->update();
}

void AnsiTextView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the left button ends the drag and the scrolling together.
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_dragScrollTimer.stop();
    }
}

void AnsiTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Clearing m_selecting stops the mouse moves that follow the double click from changing the
    // word selection.
    m_selecting = false;
    m_cursor.selectWord(cursorText(), positionAt(event->position().toPoint()));
    showCaret();
    viewport()->update();
}

void AnsiTextView::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard is anchored at the caret; a mouse request opens at the
    // pointer.
    const QPoint global = event->reason() == QContextMenuEvent::Keyboard
                              ? viewport()->mapToGlobal(caretRect().bottomLeft())
                              : event->globalPos();
    event->accept();
    emit contextMenuRequested(global);
}

// Drops of text; dropped files are the window's business, so those go on to it.

void AnsiTextView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText() && !event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void AnsiTextView::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    // The drop position is stored and the viewport repainted, so the drop mark follows the
    // pointer.
    m_dropPosition = positionAt(event->position().toPoint());
    event->acceptProposedAction();
    viewport()->update();
}

void AnsiTextView::dragLeaveEvent(QDragLeaveEvent*) {
    // npos means no drop is in progress.
    m_dropPosition = std::string::npos;
    viewport()->update();
}

void AnsiTextView::dropEvent(QDropEvent* event) {
    // The drop mark is cleared first, so it is gone on every path, including an ignored drop.
    m_dropPosition = std::string::npos;
    if (!event->mimeData()->hasText() || event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::size_t at = positionAt(event->position().toPoint());
    std::string bytes = ToCrLfLineBreaks(m_chars.fromUnicode(event->mimeData()->text()));
    // The length is taken after the line breaks are turned into CR LF and before the bytes are
    // moved. It is the count inserted at the drop point, and the dropped bytes are then selected;
    // the existing selection is not replaced.
    const std::size_t length = bytes.size();
    userReplace(at, 0, std::move(bytes), ByteEditBuffer::EditKind::Other);
    setSelection(at, at + length);
    setFocus(Qt::MouseFocusReason);
}

// Input methods commit text as typing.

void AnsiTextView::inputMethodEvent(QInputMethodEvent* event) {
    // Only committed text is inserted; text still being composed in the input method is not shown.
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

QVariant AnsiTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        // caretRect is in viewport coordinates; the viewport's offset converts it to the view
        // widget's own coordinates.
        return caretRect().translated(viewport()->pos());
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}
