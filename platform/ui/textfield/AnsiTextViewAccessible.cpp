// SPDX-License-Identifier: MIT
#include "ui/textfield/AnsiTextViewAccessible.h"

#include "ui/textfield/AnsiTextView.h"

#include <QAccessibleEvent>

#include <algorithm>
#include <climits>
#include <string_view>
#include <tuple>

namespace {

// Qt counts characters in int; a text past 2^31 characters is reachable only up to there.
int clampedOffset(std::size_t offset) {
    // Every position past INT_MAX reports INT_MAX, so all of them collapse onto the same last
    // offset.
    return static_cast<int>(std::min<std::size_t>(offset, INT_MAX));
}

// What a screen reader is told. A NUL cannot travel in the accessibility bus's strings, so it goes
// as the symbol for null (U+2400), one character in its place.
QString spokenText(const ByteCharMap& chars, std::string_view bytes) {
    // The bytes are converted through the field's own ByteCharMap. The NUL replacement runs after
    // that conversion, so it also catches any NUL the conversion itself produces.
    QString text = chars.toUnicode(bytes);
    text.replace(QChar(u'\0'), QChar(u'\u2400'));
    return text;
}

} // namespace

// The view counts the characters before the byte position; only the conversion to int is clamped
// here.
int AnsiTextViewAccessible::toOffset(std::size_t position) const {
    return clampedOffset(view()->characterOffset(position));
}

// A negative offset becomes position 0. Callers that treat -1 as the end of the text, as text(int,
// int) does, must test for it before calling this.
std::size_t AnsiTextViewAccessible::toPosition(int offset) const {
    return view()->positionOfOffset(static_cast<std::size_t>(std::max(offset, 0)));
}

AnsiTextViewAccessible::AnsiTextViewAccessible(AnsiTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// The constructor only accepts an AnsiTextView, and widget() returns that widget, so the downcast
// matches what was passed in.
AnsiTextView* AnsiTextViewAccessible::view() const {
    return static_cast<AnsiTextView*>(widget());
}

// Qt finds the text and editable-text sides of this object only through this lookup. Without these
// two branches a screen reader would see a plain widget.
void* AnsiTextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AnsiTextViewAccessible::state() const {
    // The three flags are added on top of the widget's own state every time, whatever that state
    // holds.
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString AnsiTextViewAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return spokenText(view()->characters(), view()->text());
    QString own = QAccessibleWidget::text(type);
    // The owner's name is borrowed only for a Name request, only when the view has no name of its
    // own, and only when it has a parent.
    if (!own.isEmpty() || type != QAccessible::Name || !view()->parentWidget())
        return own;
    // The field is the view inside its owner, and the owner is what a label names.
    const QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(view()->parentWidget());
    // When the owner has no accessible interface, the empty name of the view is kept.
    return owner ? owner->text(QAccessible::Name) : own;
}

void AnsiTextViewAccessible::setText(QAccessible::Text type, const QString& text) {
    // Setting the Value replaces the whole text through replaceText. It therefore counts as a user
    // edit: it is undoable, emits userEdited, and is refused with a beep if the result would pass
    // WrapLayout::maxTextSize.
    if (type == QAccessible::Value)
        replaceText(0, characterCount(), text);
    else
        QAccessibleWidget::setText(type, text);
}

// Selection and caret

void AnsiTextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Only index 0 can hold a selection. Any other index, or no selection at all, reports the
    // empty range 0..0.
    if (selectionIndex == 0 && view()->hasSelection()) {
        *startOffset = toOffset(view()->selectionStart());
        *endOffset = toOffset(view()->selectionEnd());
    }
}

int AnsiTextViewAccessible::selectionCount() const {
    return view()->hasSelection() ? 1 : 0;
}

void AnsiTextViewAccessible::addSelection(int startOffset, int endOffset) {
    // One selection is all the field has: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

void AnsiTextViewAccessible::removeSelection(int selectionIndex) {
    // Moving the caret onto its own position collapses the selection and leaves the caret where it
    // was.
    if (selectionIndex == 0)
        view()->setCursorPosition(view()->cursorPosition());
}

void AnsiTextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // Indices other than 0 are ignored.
    if (selectionIndex == 0)
        view()->setSelection(toPosition(startOffset), toPosition(endOffset));
}

int AnsiTextViewAccessible::cursorPosition() const {
    return toOffset(view()->cursorPosition());
}

void AnsiTextViewAccessible::setCursorPosition(int position) {
    view()->setCursorPosition(toPosition(position));
}

// Text

int AnsiTextViewAccessible::characterCount() const {
    // The count is the character offset of the byte just past the text, not the byte size.
    return toOffset(view()->text().size());
}

QString AnsiTextViewAccessible::text(int startOffset, int endOffset) const {
    const std::string_view bytes = view()->text();
    const std::size_t start = toPosition(startOffset);
    // An endOffset of -1 means the end of the text. An end before the start is raised to the
    // start: startOffset 5 with endOffset 3 gives an empty string.
    const std::size_t end = endOffset < 0 ? bytes.size() : std::max(toPosition(endOffset), start);
    return spokenText(view()->characters(), bytes.substr(start, end - start));
}

std::pair<int, int> AnsiTextViewAccessible::lineAround(int offset) const {
    const WrapLayout& layout = view()->layout();
    const std::size_t line = layout.lineOf(toPosition(offset));
    // The last line has no following line start, so it ends at the end of the text.
    const std::size_t end = line + 1 < layout.lineCount() ? layout.lineStart(line + 1) : view()->text().size();
    return {toOffset(layout.lineStart(line)), toOffset(end)};
}

// Characters and screen lines come from the field itself: a screen reader reads the line that is
// on screen, and the general answer would convert the whole text on every step of the caret.
QString AnsiTextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const {
    const int count = characterCount();
    if (boundaryType == QAccessible::CharBoundary) {
        const std::string_view bytes = view()->text();
        // The offset is clamped to 0..count first. A character runs for as many bytes as the
        // encoding gives it there, so a multi-byte character is one unit. At the end of the text,
        // the range is the empty count..count.
        const std::size_t position = toPosition(std::clamp(offset, 0, count));
        *startOffset = toOffset(position);
        *endOffset = position < bytes.size()
                         ? toOffset(position + characterLength(bytes, position, view()->characters().encoding()))
                         : count;
    } else if (boundaryType == QAccessible::LineBoundary) {
        std::tie(*startOffset, *endOffset) = lineAround(offset);
    } else {
        // Word, sentence and paragraph boundaries use Qt's general implementation.
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    // The text is read only after the range is settled, so the string always matches the reported
    // offsets.
    return text(*startOffset, *endOffset);
}

QString AnsiTextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
    if (boundaryType == QAccessible::CharBoundary || boundaryType == QAccessible::LineBoundary) {
        const int lineStart = lineAround(offset).first;
        // For characters, the unit before offset 7 is the one at offset 6. For lines, a line
        // starting at 40 makes the previous line the one holding offset 39, which is that line's
        // break.
        const int before = boundaryType == QAccessible::CharBoundary ? offset - 1 : lineStart - 1;
        // Nothing comes before the start of the text, so an empty range at 0 is reported.
        if (before < 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return textAtOffset(before, boundaryType, startOffset, endOffset);
    }
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AnsiTextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                                int* startOffset, int* endOffset) const {
    if (boundaryType == QAccessible::CharBoundary || boundaryType == QAccessible::LineBoundary) {
        const int count = characterCount();
        // The end of the character or line at offset: a character may be two offsets long.
        int start = 0, after = 0;
        if (boundaryType == QAccessible::CharBoundary)
            textAtOffset(offset, boundaryType, &start, &after);
        else
            after = lineAround(offset).second;
        // Nothing comes after the last unit, so both offsets are set to count.
        if (after >= count) {
            *startOffset = *endOffset = count;
            return {};
        }
        // For example, a character spanning offsets 10 to 12 gives after = 12, and the answer is
        // the unit at 12.
        return textAtOffset(after, boundaryType, startOffset, endOffset);
    }
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QRect AnsiTextViewAccessible::characterRect(int offset) const {
    // The view gives the box in viewport coordinates; only its corner is mapped to the screen, and
    // the size is kept.
    const QRect box = view()->characterRect(toPosition(offset));
    return QRect(view()->viewport()->mapToGlobal(box.topLeft()), box.size());
}

int AnsiTextViewAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint inside = view()->viewport()->mapFromGlobal(point);
    // Points outside the viewport, including those over the scroll bars, answer -1.
    if (!view()->viewport()->rect().contains(inside))
        return -1;
    return toOffset(view()->positionAt(inside));
}

void AnsiTextViewAccessible::scrollToSubstring(int startIndex, int) {
    // Only the start is brought into view; the end index is unused.
    view()->showPosition(toPosition(startIndex));
}

QString AnsiTextViewAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One font and colour for the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// Editing

void AnsiTextViewAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void AnsiTextViewAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void AnsiTextViewAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // replaceAsUser clamps both positions into the text and keeps the end at or after the start.
    view()->replaceAsUser(toPosition(startOffset), toPosition(endOffset), text);
}

// The view's reports

QString AnsiTextView::textForAccessibility(std::size_t pos, std::size_t count) const {
    // Nothing is converted while no assistive technology is listening, and an empty span gives an
    // empty string.
    if (count == 0 || !QAccessible::isActive())
        return {};
    return spokenText(m_chars, std::string_view(text()).substr(pos, count));
}

void AnsiTextView::reportTextChange(std::size_t pos, const QString& removed, std::size_t inserted) {
    if (!QAccessible::isActive() || (removed.isEmpty() && inserted == 0))
        return;
    // pos is where the edit starts, so the text before it is unchanged and its offset is the same
    // before and after the edit.
    const int at = clampedOffset(characterOffset(pos));
    // The inserted bytes are read from the text as it is now, so this must run after the buffer
    // changed. The removed text must have been captured by the caller beforehand, as userReplace
    // and undo do.
    const QString added = textForAccessibility(pos, inserted);
    // The event sent is chosen by which side is empty: insert only, remove only, or an update
    // carrying both.
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(this, at, added);
        QAccessible::updateAccessibility(&event);
    } else if (added.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, at, removed);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, at, removed, added);
        QAccessible::updateAccessibility(&event);
    }
}

void AnsiTextView::reportCaret() {
    // The state is compared with the last one reported, so a call with nothing changed sends no
    // events.
    const ReportedCaret now{cursorPosition(), selectionStart(), selectionEnd()};
    // While no assistive technology is active, the stored state is not updated. The first report
    // afterwards therefore compares against older state.
    if (!QAccessible::isActive() || now == m_reportedCaret)
        return;
    // A selection change and a caret move can both be sent from one call, the selection event
    // first. The selection event also carries the caret's position.
    if (now.selectionStart != m_reportedCaret.selectionStart || now.selectionEnd != m_reportedCaret.selectionEnd) {
        QAccessibleTextSelectionEvent event(this, clampedOffset(characterOffset(now.selectionStart)),
                                            clampedOffset(characterOffset(now.selectionEnd)));
        event.setCursorPosition(clampedOffset(characterOffset(now.position)));
        QAccessible::updateAccessibility(&event);
    }
    if (now.position != m_reportedCaret.position) {
        QAccessibleTextCursorEvent event(this, clampedOffset(characterOffset(now.position)));
        QAccessible::updateAccessibility(&event);
    }
    m_reportedCaret = now;
}
