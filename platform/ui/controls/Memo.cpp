// SPDX-License-Identifier: MIT
#include "ui/controls/Memo.h"

#include "core/text/AnsiCodePage.h"
#include "ui/controls/Menus.h"
#include "ui/textfield/AnsiTextView.h"

#include <QApplication>
#include <QVBoxLayout>

#include <utility>

TMemo::TMemo(QWidget* parent, const QString& name)
    : QWidget(parent), m_view(new AnsiTextView(AnsiCodePage::Active(), this)) {
    setObjectName(name);
    m_view->setObjectName(name + QStringLiteral("Editor"));
    m_view->setClipboardLineBreaksLf(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focus given to the memo passes on to the view, and the memo takes the view's policy so it
    // can be focused the same ways.
    setFocusProxy(m_view);
    setFocusPolicy(m_view->focusPolicy());
    // User edits arrive through ViewEdited, which only notes the change while a RunEdit is in
    // progress.
    connect(m_view, &AnsiTextView::userEdited, this, &TMemo::ViewEdited);
    connect(m_view, &AnsiTextView::contextMenuRequested, this, [this](const QPoint& globalPos) {
        // When no popup menu has been assigned, a context-menu request does nothing.
        if (m_popupMenu)
            m_popupMenu->Popup(globalPos);
    });
}

std::size_t TMemo::Capacity() {
    return WrapLayout::maxTextSize;
}

const std::string& TMemo::Text() const {
    return m_view->text();
}

void TMemo::SetText(const std::string& text) {
    // setText reports whether the text changed, and OnChange runs directly, so what a handler
    // throws reaches the caller of SetText.
    if (m_view->setText(text))
        FireDirect(OnChange, this);
}

void TMemo::SetText(std::string text, WrapLayout lines) {
    if (m_view->setText(std::move(text), std::move(lines)))
        FireDirect(OnChange, this);
}

WrapLayout TMemo::EmptyLayout() const {
    return m_view->emptyLayout();
}

void TMemo::Clear() {
    m_view->clear();
}

bool TMemo::IsEmpty() const {
    return m_view->text().empty();
}

void TMemo::SetCodePage(const AnsiCodePage& codePage) {
    m_view->setCodePage(codePage);
}

int TMemo::SelLength() const {
    // The selection ends are byte offsets, and charactersIn turns the range between them into a
    // count of characters.
    return static_cast<int>(m_view->charactersIn(m_view->selectionStart(), m_view->selectionEnd()));
}

void TMemo::SelectAll() {
    m_view->selectAll();
}

void TMemo::SelectBytes(std::size_t start, std::size_t length) {
    // The anchor goes at the end and the caret at start. For example, start 10 and length 5 select
    // bytes 10 to 14 with the caret at 10.
    m_view->setSelection(start + length, start);
}

bool TMemo::CanUndo() const {
    return m_view->canUndo();
}

void TMemo::Undo() {
    RunEdit([this] { m_view->undo(); });
}

void TMemo::CutToClipboard() {
    RunEdit([this] { m_view->cut(); });
}

void TMemo::CopyToClipboard() {
    // Copying changes no text, so it runs outside RunEdit.
    m_view->copy();
}

void TMemo::PasteFromClipboard() {
    RunEdit([this] { m_view->paste(); });
}

void TMemo::ClearSelection() {
    RunEdit([this] { m_view->deleteSelection(); });
}

bool TMemo::WrapsAnywhere() const {
    const WrapLayout& lines = m_view->layout();
    const std::string_view text = m_view->text();
    // Only lines that have a following line are checked, because a wrap is a break before the next
    // line.
    for (std::size_t line = 0; line + 1 < lines.lineCount(); ++line) {
        if (!lines.isWrapped(text, line))
            continue;
        // This is the byte just before the next line starts, which ends this line. A break after a
        // space or tab is a word break; any other byte means a word was split. For example, if the
        // next line starts at 80 and text[79] is 'x', the result is true.
        const char last = text[lines.lineStart(line + 1) - 1];
        if (last != ' ' && last != '\t')
            return true;
    }
    return false;
}

bool TMemo::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // Keys sent to the field itself (rather than to its focus proxy) are the view's too;
        // what the view ignores comes back here on its way up and goes on to our parent.
        if (m_forwardingKey)
            return QWidget::event(event);
        m_forwardingKey = true;
        QApplication::sendEvent(m_view, event);
        m_forwardingKey = false;
        // Whether the view accepted the event decides if it stops here.
        return event->isAccepted();
    default:
        return QWidget::event(event);
    }
}

// An edit started by our own code runs OnChange directly after the view is done, so that what
// the handler throws reaches the caller instead of crossing Qt's signal.
template <typename Operation> void TMemo::RunEdit(Operation operation) {
    // The depth counts nested RunEdit calls, so only the outermost one runs OnChange.
    ++m_editDepth;
    operation();
    --m_editDepth;
    if (m_editDepth == 0 && m_changedDuringEdit) {
        // The flag is reset before firing, so a handler that throws leaves no stale flag behind.
        m_changedDuringEdit = false;
        FireDirect(OnChange, this);
    }
}

void TMemo::ViewEdited() {
    // Inside a RunEdit the change is only noted. Otherwise, as when the user types, OnChange runs
    // guarded, because it is called from Qt's signal.
    if (m_editDepth > 0)
        m_changedDuringEdit = true;
    else
        FireGuarded(OnChange, this);
}
