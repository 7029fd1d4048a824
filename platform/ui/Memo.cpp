// SPDX-License-Identifier: MIT
#include "Memo.h"

#include "AnsiText.h"
#include "Menus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// How a lone CR and a lone LF appear on screen: as their control pictures, never as line breaks.
// Typed and pasted text passes through the code page first, which cannot hold these two, so on
// screen they always stand for the bytes.
constexpr QChar kLoneCr(0x240D);
constexpr QChar kLoneLf(0x240A);

// The editor's text for bytes: CR LF becomes a line break, lone CR and LF their pictures.
QString ToEditor(std::string_view bytes) {
    const QString text = FromAnsi(bytes);
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            shown += u'\n';
            ++i;
        } else if (ch == u'\r') {
            shown += kLoneCr;
        } else if (ch == u'\n') {
            shown += kLoneLf;
        } else {
            shown += ch;
        }
    }
    return shown;
}

// Bytes for the editor's raw text, in which lines end with paragraph or line separators.
std::string FromEditor(const QString& raw) {
    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    for (const QChar ch : raw) {
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            text += QStringLiteral("\r\n");
        else if (ch == kLoneCr)
            text += u'\r';
        else if (ch == kLoneLf)
            text += u'\n';
        else
            text += ch;
    }
    return ToAnsi(text);
}

// Text from outside (clipboard, drop, input method) as the field takes it: every line break a
// line break, everything else through the code page, and nothing from a NUL on.
QString FromOutside(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return ThroughAnsi(text);
}

// The editor's raw selection as plain text for the clipboard.
QString ToOutside(QString raw) {
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    raw.replace(kLoneCr, u'\r');
    raw.replace(kLoneLf, u'\n');
    return raw;
}

// Breaking lines at word boundaries, falling back to anywhere, costs time that grows with the
// square of a word's length: a Base64 text is one word of megabytes. A text with a word longer
// than this is broken anywhere instead.
constexpr qsizetype kLongestWordToBreakAtBoundaries = 2000;

bool HasLongWord(const QString& text) {
    qsizetype run = 0;
    for (const QChar ch : text) {
        run = ch.isSpace() ? 0 : run + 1;
        if (run > kLongestWordToBreakAtBoundaries)
            return true;
    }
    return false;
}

} // namespace

// The inner editor: keeps everything the user brings in within the code page and opens the
// field's popup menu.
class MemoEditor final : public QPlainTextEdit {
public:
    explicit MemoEditor(TMemo* memo) : QPlainTextEdit(memo), m_memo(memo) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Shift+Enter would insert a line separator; every Enter is one line break here.
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        const QString text = event->text();
        if (!text.isEmpty() && text.front().isPrint() && ThroughAnsi(text) != text) {
            insertPlainText(ThroughAnsi(text));
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        if (event->commitString().isEmpty()) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(FromOutside(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&filtered);
    }

    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }

    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText())
            return;
        const QString text = FromOutside(source->text());
        if (HasLongWord(text))
            m_memo->SetWrapAnywhere(true);
        insertPlainText(text);
    }

    QMimeData* createMimeDataFromSelection() const override {
        auto* mime = new QMimeData;
        mime->setText(ToOutside(textCursor().selectedText()));
        return mime;
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        if (TPopupMenu* menu = m_memo->PopupMenu())
            menu->Popup(event->globalPos());
        else
            QPlainTextEdit::contextMenuEvent(event);
    }

private:
    TMemo* m_memo;
};

TMemo::TMemo(QWidget* parent, const QString& name) : QWidget(parent), m_editor(new MemoEditor(this)) {
    setObjectName(name);
    m_editor->setObjectName(name + QStringLiteral("Editor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    setFocusPolicy(m_editor->focusPolicy());
    m_editor->setTabChangesFocus(true);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetWordWrap(true);
    SetWrapAnywhere(false);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TMemo::EditorTextChanged);
}

std::string TMemo::Text() const {
    if (!m_textValid) {
        m_text = FromEditor(m_editor->document()->toRawText());
        m_textValid = true;
    }
    return m_text;
}

void TMemo::SetText(const std::string& text) {
    if (text == Text())
        return;
    const std::string shown = text.substr(0, text.find('\0'));
    const QString content = ToEditor(shown);
    SetWrapAnywhere(HasLongWord(content));
    m_assigning = true;
    m_editor->setPlainText(content);
    m_assigning = false;
    m_text = shown;
    m_textValid = true;
    FireDirect(OnChange, this);
}

void TMemo::Clear() {
    m_assigning = true;
    m_editor->clear();
    m_assigning = false;
    SetWrapAnywhere(false);
    m_text.clear();
    m_textValid = true;
}

bool TMemo::IsEmpty() const {
    return m_editor->document()->isEmpty();
}

int TMemo::SelLength() const {
    const QTextCursor cursor = m_editor->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TMemo::SelectAll() {
    m_editor->selectAll();
}

bool TMemo::CanUndo() const {
    return m_editor->document()->isUndoAvailable();
}

void TMemo::Undo() {
    RunEdit([this] { m_editor->undo(); });
}

void TMemo::CutToClipboard() {
    RunEdit([this] { m_editor->cut(); });
}

void TMemo::CopyToClipboard() {
    m_editor->copy();
}

void TMemo::PasteFromClipboard() {
    RunEdit([this] { m_editor->paste(); });
}

void TMemo::ClearSelection() {
    RunEdit([this] { m_editor->textCursor().removeSelectedText(); });
}

void TMemo::SetWordWrap(bool wrap) {
    m_editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::WrapsAnywhere() const {
    return m_editor->wordWrapMode() == QTextOption::WrapAnywhere;
}

void TMemo::SetWrapAnywhere(bool anywhere) {
    m_editor->setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

bool TMemo::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        // Keys sent to the field itself (rather than to its focus proxy) are the editor's too;
        // what the editor ignores comes back here on its way up and goes on to our parent.
        if (m_forwardingKey)
            return QWidget::event(event);
        m_forwardingKey = true;
        QApplication::sendEvent(m_editor, event);
        m_forwardingKey = false;
        return event->isAccepted();
    default:
        return QWidget::event(event);
    }
}

// An edit started by our own code runs OnChange directly after the editor is done, so that what
// the handler throws reaches the caller instead of crossing Qt's signal.
template <typename Operation> void TMemo::RunEdit(Operation operation) {
    ++m_editDepth;
    operation();
    --m_editDepth;
    if (m_editDepth == 0 && m_changedDuringEdit) {
        m_changedDuringEdit = false;
        FireDirect(OnChange, this);
    }
}

void TMemo::EditorTextChanged() {
    m_textValid = false;
    if (m_assigning)
        return;
    if (m_editDepth > 0)
        m_changedDuringEdit = true;
    else
        FireGuarded(OnChange, this);
}
