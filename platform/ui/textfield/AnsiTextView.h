// SPDX-License-Identifier: MIT
#pragma once

#include "ui/textfield/ByteCharMap.h"
#include "ui/textfield/model/ByteEditBuffer.h"
#include "ui/textfield/model/CharacterOffsets.h"
#include "ui/textfield/model/TextCursor.h"
#include "ui/textfield/model/WrapLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QRawFont>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QContextMenuEvent;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QTimerEvent;

// A multi-line, word-wrapping text field whose content is a string of bytes in an ANSI code page:
// in a single-byte code page each byte shows as the one character that
// AnsiCodePage::ByteCharacters() gives it, and characters typed, pasted or dropped become bytes
// through the same table ("?" where it has no such character). In UTF-8 a sequence shows as its one
// character, in a double-byte code page a lead byte and its trail byte, and a byte that makes no
// character as a box with its two hex digits (ByteCharMap: a stand-in that reads back as that byte). The text keeps
// every byte as it was set: CR LF, a lone CR and a lone LF each show as one line break. Enter inserts CR LF, and line
// breaks of pasted or dropped text become CR LF, the field's own convention. A NUL is a byte like any
// other: it shows as a stand-in box too, and is kept, copied and pasted as itself.
//
// Only the lines on screen are drawn; lines are wrapped by table lookups of per-byte widths, and
// an edit wraps again only the lines that it can change, so texts of many megabytes stay quick.
//
// Signals: userEdited() follows every change made by the user (typing, Backspace, Delete, Enter,
// cut, paste, undo, a drop of text), once, after the change; setText() and clear() never emit it.
// contextMenuRequested() asks the owner for its popup menu; the field has none of its own.
//
// Keys: the field handles no Ctrl+letter combination by default. Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V
// and Ctrl+A are left to the window's shortcuts (its menus own them), which then call undo(),
// cut(), copy(), paste() and selectAll(). setEditShortcutsEnabled(true) makes the field handle
// those five itself. Shift+Delete, Ctrl+Insert and Shift+Insert (cut, copy, paste) are always
// handled, as by a classic edit control. Tab moves the focus on.
class AnsiTextView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // In Windows-1251.
    explicit AnsiTextView(QWidget* parent = nullptr);
    explicit AnsiTextView(const AnsiCodePage& codePage, QWidget* parent = nullptr);

    // Shows the same bytes in another code page, which from now on also turns typed, pasted and
    // dropped text into bytes. The text, the caret, the selection and the undo step stay as they
    // are; assistive technologies hear of the whole text as changed.
    void setCodePage(const AnsiCodePage& codePage);

    // Does nothing and returns false when bytes equal the text. Otherwise takes all of bytes, puts
    // the caret at the start, forgets the undo step and returns true. Raises
    // std::length_error("Text exceeds memo capacity") beyond WrapLayout::maxTextSize bytes.
    bool setText(std::string_view bytes);
    // The same for a text made and laid out beside the window's thread, so that a big one does not
    // hold the window: lines is emptyLayout(), taken on the window's thread, after
    // lines.layout(bytes) anywhere. The field takes the bytes without copying them (a big text
    // without spare room for typing) and lays them out again only if its font or width changed in
    // the meantime.
    bool setText(std::string bytes, WrapLayout lines);
    // The field's layout as it is now, without lines: see setText above. Its characters' widths may
    // be asked from any thread (they are measured on the window's, which must be answering).
    WrapLayout emptyLayout() const;
    // The whole text, without copying.
    const std::string& text() const { return m_buffer.text(); }
    // Empties the field and forgets the undo step.
    void clear();

    std::size_t cursorPosition() const { return m_cursor.position(); }
    // Selects from anchor to position (the caret); positions are clamped to the text and never
    // split a CR LF.
    void setSelection(std::size_t anchor, std::size_t position);
    void setCursorPosition(std::size_t position) { setSelection(position, position); }
    bool hasSelection() const { return m_cursor.hasSelection(); }
    std::size_t selectionStart() const { return m_cursor.selectionStart(); }
    std::size_t selectionEnd() const { return m_cursor.selectionEnd(); }
    std::string_view selectedBytes() const;

    bool canUndo() const { return m_buffer.canUndo(); }
    void undo();
    void cut();
    void copy() const;
    void paste();
    void deleteSelection();
    void selectAll();

    // Whether text copied for other programs has LF for each CR LF (it keeps CR LF by default).
    void setClipboardLineBreaksLf(bool lf) { m_clipboardLf = lf; }

    void setEditShortcutsEnabled(bool enabled) { m_editShortcuts = enabled; }
    bool editShortcutsEnabled() const { return m_editShortcuts; }

    // The current line layout and the first line shown, for the owner and the tests.
    const WrapLayout& layout() const { return m_layout; }
    std::size_t firstVisibleLine() const;

    // For assistive technologies, which speak of the text in characters, as ByteCharMap makes them.
    const ByteCharMap& characters() const { return m_chars; }
    // Positions as they count them: characters (UTF-16 units, two past the BMP), one per byte in a
    // single-byte code page. A position is a byte offset at a character boundary.
    std::size_t characterOffset(std::size_t position) const;
    // The start of the character at offset; the text's size past its end.
    std::size_t positionOfOffset(std::size_t offset) const;
    // The characters in [start, end) of the text, a CR LF counting as one.
    std::size_t charactersIn(std::size_t start, std::size_t end) const;
    // The box of the character at a position, in the viewport's coordinates (a line break's box
    // is narrow, at the end of its line).
    QRect characterRect(std::size_t position) const;
    // The position nearest to a point in the viewport's coordinates.
    std::size_t positionAt(const QPoint& point) const;
    // Replaces [start, end) with text from outside, as a paste does (its line breaks become CR LF)
    // and as the user's edit: the undo step is this edit and
    // userEdited() follows. The caret goes to the end of the inserted text.
    void replaceAsUser(std::size_t start, std::size_t end, const QString& text);
    // Scrolls so that the line of a position is on screen, leaving the caret where it is.
    void showPosition(std::size_t position);

signals:
    void userEdited();
    void contextMenuRequested(const QPoint& globalPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class KeyAction;
    KeyAction keyAction(const QKeyEvent* event) const;
    void runKeyAction(KeyAction action, const QKeyEvent* event);

    void applyFont();
    void relayout();
    void updateScrollBar();
    int visibleLineCount() const;
    QRect lineRect(std::size_t line) const;
    QRect caretRect() const;
    void paintFrame();
    // A line is painted in two steps: its glyphs, stand-ins and selection gathered into runs, then
    // the runs drawn, each a single call.
    struct LineRuns;
    LineRuns gatherLine(std::size_t line, std::size_t selStart, std::size_t selEnd) const;
    void drawLine(QPainter& painter, const QRect& row, const LineRuns& runs) const;
    // The glyph and advance of a character past ASCII (UTF-8, double-byte), asked of the font once.
    struct Glyph {
        quint32 index = 0;
        WrapLayout::Fixed advance = 0;
        // 0 for the field's own font, else 1 + the index of a fallback font.
        std::size_t font = 0;
    };
    Glyph glyphOf(char32_t codePoint) const;
    // The width of a stand-in's box.
    WrapLayout::Fixed standInAdvance() const;
    WrapLayout::Fixed advanceFromAnyThread(char32_t codePoint) const;
    bool takeText(std::string bytes, WrapLayout* lines);

    CursorText cursorText() const;
    void moveCaret(TextCursor::Move move, bool extend);
    void moveCaretLines(std::ptrdiff_t lines, bool extend);
    void moveCaretTo(std::size_t position, bool extend);
    void showCaret();

    void userReplace(std::size_t pos, std::size_t count, std::string bytes, ByteEditBuffer::EditKind kind);
    void typeText(const QString& text);
    void afterChange(const ByteEditBuffer::Change& change, const QString& removed);
    // The caret or the selection may have moved: bring the caret on screen and tell assistive
    // technologies.
    void caretMoved();
    void ensureCaretVisible();
    void restartCaretBlink();
    void autoScrollDrag();

    // Assistive technologies hear of changes only while one listens (AnsiTextViewAccessible.cpp):
    // the removed text is taken before a change only then.
    QString textForAccessibility(std::size_t pos, std::size_t count) const;
    void reportTextChange(std::size_t pos, const QString& removed, std::size_t inserted);
    void reportCaret();

    ByteCharMap m_chars;
    mutable CharacterOffsets m_offsets;
    WordBytes m_wordBytes{};
    ByteEditBuffer m_buffer;
    WrapLayout m_layout;
    QRawFont m_rawFont;
    std::array<quint32, 256> m_glyphs{};
    mutable std::unordered_map<char32_t, Glyph> m_characterGlyphs;
    // In a double-byte code page, the fonts that Qt prefers for Chinese, Japanese and Korean, for
    // the characters that the field's font lacks.
    std::vector<QRawFont> m_fallbackFonts;
    // A byte that makes no character shows as its two hex digits in a smaller font, boxed.
    QRawFont m_standInFont;
    std::array<quint32, 16> m_hexGlyphs{};
    WrapLayout::Fixed m_hexAdvance = 0;
    int m_lineHeight = 1;
    int m_ascent = 0;

    TextCursor m_cursor;
    std::size_t m_dropPosition = std::string::npos;

    // The caret and selection last told to assistive technologies.
    struct ReportedCaret {
        std::size_t position = 0, selectionStart = 0, selectionEnd = 0;
        bool operator==(const ReportedCaret&) const = default;
    } m_reportedCaret;

    bool m_editShortcuts = false;
    bool m_clipboardLf = false;
    bool m_caretShown = false;
    bool m_selecting = false;
    QPoint m_dragPoint;
    QBasicTimer m_blinkTimer;
    QBasicTimer m_dragScrollTimer;
};
