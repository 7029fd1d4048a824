// SPDX-License-Identifier: MIT
// The text field as a control: assigned text, typing, line breaks, the edit signal, undo, selection by
// keys and mouse, the shortcuts it leaves to its window, wrapping, the context menu and the caret.
#include "ui/textfield/AnsiTextView.h"
#include "AnsiTextViewFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Counts the paint events that a widget gets.
class PaintCounter : public QObject {
public:
    // The number of paint events seen since it was last set to zero; a test zeroes it to watch for
    // a later repaint.
    int count = 0;

protected:
    // Returns false, so the paint still reaches the widget; the filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// Every test gets a new field from init, shown and focused, and cleanup destroys it and empties
// the clipboard, so no test sees text that another one copied or cut.
class AnsiTextViewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(ShowTextView(m_view)); }
    void cleanup() { CloseTextView(m_view); }

    void setTextKeepsEveryByte_data();
    void setTextKeepsEveryByte();
    void setTextEqualChangesNothing();
    void setTextAndClearNeverEmit();
    void typedKeysBecomeCodePageBytes();
    void enterInsertsCrLfAndCrLfMovesAsOne();
    void everyUserEditEmitsOnce();
    void undoRevertsTheLastEditAndRedoesIt();
    void keyboardSelection();
    void mouseSelectionAndDoubleClick();
    void ctrlLettersAreLeftToTheWindow();
    void editShortcutsWhenTheOwnerAsks();
    void longWordsWrapWithinTheField();
    void contextMenuIsForwarded();
    void caretStaysVisibleWhileMoving();
    void caretIsWipedWhenTheFocusLeaves();

private:
    std::unique_ptr<AnsiTextView> m_view;
};

// Each row assigns bytes and expects exactly the same bytes back: every kind of line break, each
// high byte and NULs, including one at the start.
void AnsiTextViewTest::setTextKeepsEveryByte_data() {
    QTest::addColumn<QByteArray>("assigned");
    QTest::addColumn<QByteArray>("stored");
    std::string high;
    // All 128 bytes from 0x80 to 0xFF, one of each.
    for (int b = 0x80; b < 0x100; ++b)
        high += static_cast<char>(b);
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\rb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("a\nb");
    QTest::newRow("CR LF and mixed") << QByteArray("a\r\nb\n\r\rc\r") << QByteArray("a\r\nb\n\r\rc\r");
    QTest::newRow("bytes 0x80 to 0xFF") << QByteArray::fromStdString(high) << QByteArray::fromStdString(high);
    // The length is given so that the NULs stay inside the array instead of ending a C string.
    QTest::newRow("NULs kept") << QByteArray("ab\0cd\0e", 7) << QByteArray("ab\0cd\0e", 7);
    QTest::newRow("NUL first") << QByteArray("\0ab", 3) << QByteArray("\0ab", 3);
}

void AnsiTextViewTest::setTextKeepsEveryByte() {
    QFETCH(QByteArray, assigned);
    QFETCH(QByteArray, stored);
    // Every row differs from "previous", so the setText below must report a change and return
    // true.
    m_view->setText("previous");
    QVERIFY(m_view->setText(assigned.toStdString()));
    QCOMPARE(QByteArray::fromStdString(m_view->text()), stored);
}

void AnsiTextViewTest::setTextEqualChangesNothing() {
    QVERIFY(m_view->setText("same"));
    m_view->setSelection(1, 3);
    // The same text again returns false and leaves the selection of 1 to 3 as it was.
    QVERIFY(!m_view->setText("same"));
    QCOMPARE(m_view->selectionStart(), 1u);
    QCOMPARE(m_view->selectionEnd(), 3u);
    // A text with a NUL is compared whole, like any other.
    QVERIFY(m_view->setText("same\0tail"s));
    QVERIFY(!m_view->setText("same\0tail"s));
    QVERIFY(m_view->setText("same"s));
}

void AnsiTextViewTest::setTextAndClearNeverEmit() {
    // setText and clear are not user edits: no signal, and nothing to undo.
    QSignalSpy edited(m_view.get(), &AnsiTextView::userEdited);
    m_view->setText("one");
    m_view->setText("two");
    m_view->clear();
    QCOMPARE(m_view->text(), ""s);
    QCOMPARE(edited.count(), 0);
    QVERIFY(!m_view->canUndo());
}

void AnsiTextViewTest::typedKeysBecomeCodePageBytes() {
    QTest::keyClicks(m_view.get(), "Hi, 1+1=2!");
    QCOMPARE(m_view->text(), "Hi, 1+1=2!"s);
    m_view->clear();
    // Each Cyrillic letter becomes one byte, and Ё, ё, € and № become 0xA8, 0xB8, 0x88 and 0xB9,
    // as in Windows-1251.
    TypeUnicode(*m_view, u"Привет Ёё€№"_qs);
    QCOMPARE(m_view->text(), "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8\x88\xB9"s);
    m_view->clear();
    TypeUnicode(*m_view, u"é✓Ж"_qs);
    // é and ✓ have no byte here, so each becomes '?'; Ж becomes 0xC6.
    QCOMPARE(m_view->text(), "??\xC6"s);
}

void AnsiTextViewTest::enterInsertsCrLfAndCrLfMovesAsOne() {
    QTest::keyClicks(m_view.get(), "ab");
    // Return and Enter both insert CR LF.
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClick(m_view.get(), Qt::Key_Enter);
    QTest::keyClicks(m_view.get(), "c");
    QCOMPARE(m_view->text(), "ab\r\n\r\nc"s);
    // From the end, 7, the first Left steps over 'c' to 6 and the second over the whole CR LF to
    // 4.
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QCOMPARE(m_view->cursorPosition(), 4u);
    // Backspace at 4 removes the CR LF at 2 to 4 in one step, leaving "ab\r\nc".
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(m_view->text(), "ab\r\nc"s);
    // Home and Up reach the start of the first line, End stops before its CR LF at 2, and Delete
    // removes that pair.
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), "abc"s);
    // A lone CR or LF is one character.
    m_view->setText("a\rb\nc");
    m_view->setCursorPosition(2);
    // At 2, after the lone CR, Backspace removes only it; Right then moves past 'b' to 2, and
    // Delete removes the lone LF.
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), "abc"s);
}

void AnsiTextViewTest::everyUserEditEmitsOnce() {
    QSignalSpy edited(m_view.get(), &AnsiTextView::userEdited);
    QTest::keyClicks(m_view.get(), "abc");
    // One signal per typed key, then one each for Return and Backspace: 5. Each undo also counts,
    // so two undos make 7.
    QCOMPARE(edited.count(), 3);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(edited.count(), 5);
    m_view->undo();
    m_view->undo();
    QCOMPARE(m_view->text(), "abc"s);
    QCOMPARE(edited.count(), 7);
    m_view->selectAll();
    m_view->copy();
    // Copy changes no text and emits nothing; cut, paste and deleteSelection emit once each.
    QCOMPARE(edited.count(), 7);
    m_view->cut();
    QCOMPARE(edited.count(), 8);
    m_view->paste();
    QCOMPARE(edited.count(), 9);
    m_view->setSelection(0, 1);
    m_view->deleteSelection();
    QCOMPARE(edited.count(), 10);

    // Edits that change nothing emit nothing.
    m_view->setCursorPosition(0);
    // Backspace at 0, Delete at the end, cut and deleteSelection with nothing selected, and paste
    // from an empty clipboard all leave the text as it is, so the count stays at 10.
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    m_view->setCursorPosition(m_view->text().size());
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    m_view->cut();
    m_view->deleteSelection();
    QGuiApplication::clipboard()->clear();
    m_view->paste();
    QCOMPARE(edited.count(), 10);
}

void AnsiTextViewTest::undoRevertsTheLastEditAndRedoesIt() {
    m_view->setText("start ");
    // Assigned text leaves nothing to undo.
    QVERIFY(!m_view->canUndo());
    m_view->setCursorPosition(6);
    QTest::keyClicks(m_view.get(), "typed");
    QVERIFY(m_view->canUndo());
    // The five typed keys form one undo step; undo again redoes it, so undo toggles the last edit.
    m_view->undo();
    QCOMPARE(m_view->text(), "start "s);
    m_view->undo();
    QCOMPARE(m_view->text(), "start typed"s);

    m_view->setSelection(0, 5);
    QGuiApplication::clipboard()->setText("begin");
    // Paste replaces the selection 0 to 5; undo brings back "start" and selects it again, and the
    // next undo redoes the paste.
    m_view->paste();
    QCOMPARE(m_view->text(), "begin typed"s);
    m_view->undo();
    QCOMPARE(m_view->text(), "start typed"s);
    QCOMPARE(m_view->selectedBytes(), "start");
    m_view->undo();
    QCOMPARE(m_view->text(), "begin typed"s);
}

void AnsiTextViewTest::keyboardSelection() {
    m_view->setText("one two\r\nthree");
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "on");
    // Shift+End stops before the CR LF; one more Shift+Right takes both bytes.
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one two");
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one two\r\n");
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one two\r\nthree");
    // Left with a selection drops it and puts the caret at 0.
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QCOMPARE(m_view->cursorPosition(), 0u);
    QVERIFY(!m_view->hasSelection());
    // Ctrl+Right stops at 4, the start of "two", after the space.
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(m_view->cursorPosition(), 4u);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one ");
    // Down without Shift drops the selection and lands at the start of the second line, byte 9;
    // Shift+Home there selects nothing, so X is only inserted.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(m_view->cursorPosition(), 9u);
    QTest::keyClicks(m_view.get(), "X");
    QCOMPARE(m_view->text(), "one two\r\nXthree"s);
}

void AnsiTextViewTest::mouseSelectionAndDoubleClick() {
    m_view->setText("alpha beta gamma");
    QWidget* viewport = m_view->viewport();
    // A y inside the first line in the fixture's 8-point font.
    const int y = 8;
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    // Dragging past the text's end selects all of it.
    QTest::mouseMove(viewport, QPoint(200, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(200, y));
    QCOMPARE(m_view->selectedBytes(), "alpha beta gamma");

    // The middle of "beta": find its x through the layout.
    const auto x = 4 + m_view->layout().xOf(m_view->text(), 0, 8) / 64;
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCOMPARE(m_view->selectedBytes(), "beta");

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    QCOMPARE(m_view->cursorPosition(), 0u);
    // Shift+click moves the caret to 8 and keeps the anchor at 0, selecting "alpha be".
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
    QCOMPARE(m_view->cursorPosition(), 8u);
    QCOMPARE(m_view->selectedBytes(), "alpha be");
}

// Edit shortcuts are off by default: Ctrl+A selects nothing, Ctrl+V pastes nothing, and Ctrl+C
// reaches the window's Copy action.
void AnsiTextViewTest::ctrlLettersAreLeftToTheWindow() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new AnsiTextView(&window);
    layout->addWidget(view);
    auto* copyAction = new QAction(&window);
    copyAction->setShortcut(QKeySequence::Copy);
    window.addAction(copyAction);
    QSignalSpy copied(copyAction, &QAction::triggered);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());

    view->setText("text");
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!view->hasSelection());
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(view->text(), "text"s);
    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(copied.count(), 1);
}

void AnsiTextViewTest::editShortcutsWhenTheOwnerAsks() {
    // Once enabled, Ctrl+A, X, V and Z act on the field; two pastes give "texttext", and one
    // Ctrl+Z undoes only the second.
    m_view->setEditShortcutsEnabled(true);
    m_view->setText("text");
    QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_view->selectedBytes(), "text");
    QTest::keyClick(m_view.get(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(m_view->text(), ""s);
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(m_view->text(), "texttext"s);
    QTest::keyClick(m_view.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_view->text(), "text"s);

    // Shift+Insert, Ctrl+Insert and Shift+Delete work either way.
    m_view->setEditShortcutsEnabled(false);
    m_view->selectAll();
    // Shift+Delete cuts the text to the clipboard, so Shift+Insert pastes it back.
    QTest::keyClick(m_view.get(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(m_view->text(), ""s);
    QTest::keyClick(m_view.get(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(m_view->text(), "text"s);
}

void AnsiTextViewTest::longWordsWrapWithinTheField() {
    // 2000 m's cannot fit on one line, so the word itself is broken across lines.
    const std::string word(2000, 'm');
    m_view->setText("short " + word + " end");
    const WrapLayout& layout = m_view->layout();
    const std::string& text = m_view->text();
    QVERIFY(layout.lineCount() > 10);
    // The second line starts at 6, right after "short ", so the break before the long word falls
    // after the space.
    QCOMPARE(layout.lineStart(1), 6u);
    // The viewport width less 8 pixels, in the layout's 64ths of a pixel.
    const int available = (m_view->viewport()->width() - 8) * 64;
    for (std::size_t line = 0; line < layout.lineCount(); ++line)
        QVERIFY(layout.xOf(text, line, layout.lineEnd(text, line)) <= available);
    // The last line ends with the 'd' of "end", so wrapping loses no byte.
    QCOMPARE(text.substr(layout.lineStart(layout.lineCount() - 1)).back(), 'd');
}

void AnsiTextViewTest::contextMenuIsForwarded() {
    QSignalSpy requested(m_view.get(), &AnsiTextView::contextMenuRequested);
    const QPoint local(10, 10);
    // A context menu event on the viewport emits contextMenuRequested with the global point;
    // Shift+F10 emits it too.
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, m_view->viewport()->mapToGlobal(local));
    QApplication::sendEvent(m_view->viewport(), &event);
    QCOMPARE(requested.count(), 1);
    QCOMPARE(requested.at(0).at(0).toPoint(), m_view->viewport()->mapToGlobal(local));
    QTest::keyClick(m_view.get(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(requested.count(), 2);
}

void AnsiTextViewTest::caretStaysVisibleWhileMoving() {
    std::string lines;
    // 100 lines, each ending in CR LF, so Ctrl+End puts the caret after the last break, at
    // lines.size().
    for (int i = 0; i < 100; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    m_view->setText(lines);
    QCOMPARE(m_view->firstVisibleLine(), 0u);
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_view->cursorPosition(), lines.size());
    const auto last = m_view->layout().lineCount() - 1;
    // Reaching the end scrolls so that the caret's line shows.
    QVERIFY(m_view->firstVisibleLine() > 90 && m_view->firstVisibleLine() <= last);
    QTest::keyClick(m_view.get(), Qt::Key_PageUp);
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(m_view->firstVisibleLine(), 0u);
}

// The same bytes in another code page are other characters: other widths, so other lines, and
// other letters, so other words. The caret and the selection stay on their bytes.

void AnsiTextViewTest::caretIsWipedWhenTheFocusLeaves() {
    // The caret is painted on the viewport: leaving the field must repaint it there, or a caret
    // stays drawn in a field that no longer has the focus.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new AnsiTextView(&window);
    auto* other = new AnsiTextView(&window);
    layout->addWidget(view);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The filter watches the viewport, where the caret is painted, not the field itself.
    PaintCounter paints;
    view->viewport()->installEventFilter(&paints);
    view->setFocus();
    QTRY_VERIFY(view->hasFocus() && paints.count > 0); // the focus-in repaint has passed
    // Counting starts anew only after the focus-in repaint, so any paint counted below comes from
    // the focus moving to the other field.
    paints.count = 0;
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QTRY_VERIFY(paints.count > 0);
}

// QTEST_MAIN creates the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(AnsiTextViewTest)
#include "AnsiTextViewTest.moc"
