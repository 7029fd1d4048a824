// SPDX-License-Identifier: MIT
#include "ui/textfield/AnsiTextView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

using namespace std::string_literals;

// Qt Test runs each private slot as a test; init builds a fresh, shown and focused view before
// every test and cleanup destroys it and clears the clipboard afterwards.
class AnsiTextViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Supplies the rows that setTextKeepsEveryByte runs once each.
    void setTextKeepsEveryByte_data();
    void setTextKeepsEveryByte();
    void setTextEqualChangesNothing();
    void setTextAndClearNeverEmit();
    void typedKeysBecomeCodePageBytes();
    void enterInsertsCrLfAndCrLfMovesAsOne();
    void everyUserEditEmitsOnce();
    void undoRevertsTheLastEditAndRedoesIt();
    void copyCutAndPasteThroughTheClipboard();
    void pastedLineBreaksBecomeCrLfAndNulStays();
    void keyboardSelection();
    void mouseSelectionAndDoubleClick();
    void ctrlLettersAreLeftToTheWindow();
    void editShortcutsWhenTheOwnerAsks();
    void longWordsWrapWithinTheField();
    void contextMenuIsForwarded();
    void droppedTextIsAnEdit();
    void caretStaysVisibleWhileMoving();
    void caretIsWipedWhenTheFocusLeaves();
    void anotherCodePageWrapsAndGoesByItsOwnCharacters();
    void utf8CharactersAreWholeForTypingAndEditing();
    void utf8CharactersOfOtherScriptsAreDrawnFromTheirFonts();
    void bytesThatAreNotUtf8SurviveTheClipboard();
    void doubleBytePairsAreWholeForTypingAndEditing();
    void doubleByteTextSurvivesTheClipboardAndCodePageSwitches();

private:
    // Sends each UTF-16 unit as its own key event with Key_unknown, so the view has only the
    // event's text to go by.
    void typeUnicode(const QString& text);
    // Sends enter, move and drop events for the mime data at a point and returns whether the drop
    // was accepted.
    bool dragAndDrop(QMimeData* data, QPoint at);

    // Owned by the fixture and rebuilt for every test.
    std::unique_ptr<AnsiTextView> m_view;
};

void AnsiTextViewTest::init() {
    m_view = std::make_unique<AnsiTextView>();
    // A fixed font and size keep wrapping and pixel positions the same from run to run.
    m_view->setFont(QFont("DejaVu Sans", 8));
    m_view->resize(330, 98);
    m_view->show();
    m_view->setFocus();
    // Waiting until the window is exposed gives the viewport its size before any layout or mouse
    // check.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void AnsiTextViewTest::cleanup() {
    m_view.reset();
    // Clearing the clipboard keeps text copied by one test from being pasted in the next.
    QGuiApplication::clipboard()->clear();
}

void AnsiTextViewTest::typeUnicode(const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void AnsiTextViewTest::setTextKeepsEveryByte_data() {
    QTest::addColumn<QByteArray>("assigned");
    QTest::addColumn<QByteArray>("stored");
    std::string high;
    for (int b = 0x80; b < 0x100; ++b)
        high += static_cast<char>(b);
    // Assigned text is stored byte for byte: lone CR, lone LF and mixed breaks are not made CR LF,
    // unlike pasted text.
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("a\rb");
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("a\nb");
    QTest::newRow("CR LF and mixed") << QByteArray("a\r\nb\n\r\rc\r") << QByteArray("a\r\nb\n\r\rc\r");
    QTest::newRow("bytes 0x80 to 0xFF") << QByteArray::fromStdString(high) << QByteArray::fromStdString(high);
    // The length is given so the QByteArray keeps the bytes after the first NUL.
    QTest::newRow("NULs kept") << QByteArray("ab\0cd\0e", 7) << QByteArray("ab\0cd\0e", 7);
    QTest::newRow("NUL first") << QByteArray("\0ab", 3) << QByteArray("\0ab", 3);
}

void AnsiTextViewTest::setTextKeepsEveryByte() {
    QFETCH(QByteArray, assigned);
    QFETCH(QByteArray, stored);
    // Starting from other text gives the setText below a change to make, so it must return true.
    m_view->setText("previous");
    QVERIFY(m_view->setText(assigned.toStdString()));
    QCOMPARE(QByteArray::fromStdString(m_view->text()), stored);
}

void AnsiTextViewTest::setTextEqualChangesNothing() {
    QVERIFY(m_view->setText("same"));
    m_view->setSelection(1, 3);
    // Equal text returns false and leaves the selection as it was.
    QVERIFY(!m_view->setText("same"));
    QCOMPARE(m_view->selectionStart(), 1u);
    QCOMPARE(m_view->selectionEnd(), 3u);
    // A text with a NUL is compared whole, like any other.
    QVERIFY(m_view->setText("same\0tail"s));
    QVERIFY(!m_view->setText("same\0tail"s));
    QVERIFY(m_view->setText("same"s));
}

void AnsiTextViewTest::setTextAndClearNeverEmit() {
    QSignalSpy edited(m_view.get(), &AnsiTextView::userEdited);
    m_view->setText("one");
    m_view->setText("two");
    m_view->clear();
    QCOMPARE(m_view->text(), ""s);
    QCOMPARE(edited.count(), 0);
    // Text set from outside leaves nothing to undo.
    QVERIFY(!m_view->canUndo());
}

void AnsiTextViewTest::typedKeysBecomeCodePageBytes() {
    QTest::keyClicks(m_view.get(), "Hi, 1+1=2!");
    QCOMPARE(m_view->text(), "Hi, 1+1=2!"s);
    m_view->clear();
    // Each typed character becomes its byte in the view's code page: П is 0xCF, Ё 0xA8, ё 0xB8, €
    // 0x88, № 0xB9.
    typeUnicode(u"Привет Ёё€№"_qs);
    QCOMPARE(m_view->text(), "\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8\x88\xB9"s);
    m_view->clear();
    typeUnicode(u"é✓Ж"_qs);
    // é and ✓ have no byte in that page and become "?", Ж becomes 0xC6.
    QCOMPARE(m_view->text(), "??\xC6"s);
}

void AnsiTextViewTest::enterInsertsCrLfAndCrLfMovesAsOne() {
    QTest::keyClicks(m_view.get(), "ab");
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClick(m_view.get(), Qt::Key_Enter);
    QTest::keyClicks(m_view.get(), "c");
    // Return and keypad Enter both insert CR LF.
    QCOMPARE(m_view->text(), "ab\r\n\r\nc"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    // From the end, 7, the first Left goes to 6 before "c" and the second jumps over the whole CR
    // LF at 4 and 5 to 4.
    QCOMPARE(m_view->cursorPosition(), 4u);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    // Backspace at 4 removes the CR LF at 2 and 3 as one character.
    QCOMPARE(m_view->text(), "ab\r\nc"s);
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    // Home, Up and End put the caret at the end of "ab", position 2, so Delete removes the CR LF
    // after it whole.
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), "abc"s);
    // A lone CR or LF is one character.
    m_view->setText("a\rb\nc");
    m_view->setCursorPosition(2);
    // Backspace at 2 removes the lone CR; Right moves past "b" to 2, where Delete removes the lone
    // LF.
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), "abc"s);
}

void AnsiTextViewTest::everyUserEditEmitsOnce() {
    QSignalSpy edited(m_view.get(), &AnsiTextView::userEdited);
    QTest::keyClicks(m_view.get(), "abc");
    // One emission for each typed key.
    QCOMPARE(edited.count(), 3);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    // Return inserts two bytes but is one edit, so it emits once, as does the Backspace that
    // removes them.
    QCOMPARE(edited.count(), 5);
    m_view->undo();
    m_view->undo();
    QCOMPARE(m_view->text(), "abc"s);
    // Undo counts as a user edit: the two undos bring back "abc" and emit twice.
    QCOMPARE(edited.count(), 7);
    m_view->selectAll();
    m_view->copy();
    // Copy changes nothing and emits nothing.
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
    // Backspace at the start, Delete at the end, cut and delete with nothing selected and a paste
    // from an empty clipboard change no byte, so the count stays at 10.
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
    // setText leaves nothing to undo, so undo starts with the typing.
    QVERIFY(!m_view->canUndo());
    m_view->setCursorPosition(6);
    QTest::keyClicks(m_view.get(), "typed");
    QVERIFY(m_view->canUndo());
    // The five typed keys are undone as one step, and a second undo redoes them: undo and redo
    // share one level.
    m_view->undo();
    QCOMPARE(m_view->text(), "start "s);
    m_view->undo();
    QCOMPARE(m_view->text(), "start typed"s);

    m_view->setSelection(0, 5);
    QGuiApplication::clipboard()->setText("begin");
    m_view->paste();
    QCOMPARE(m_view->text(), "begin typed"s);
    // Undoing a paste brings back the replaced bytes and selects them again.
    m_view->undo();
    QCOMPARE(m_view->text(), "start typed"s);
    QCOMPARE(m_view->selectedBytes(), "start");
    m_view->undo();
    QCOMPARE(m_view->text(), "begin typed"s);
}

void AnsiTextViewTest::copyCutAndPasteThroughTheClipboard() {
    m_view->setText("x\r\n\xC0\x98\xFF y");
    m_view->selectAll();
    m_view->copy();
    // Copy converts through the code page: CR LF stays, 0xC0 becomes А, 0x98 keeps U+0098 and 0xFF
    // becomes я.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"x\r\nА\u0098я y"_qs);
    QCOMPARE(m_view->text(), "x\r\n\xC0\x98\xFF y"s);

    // Bytes 3 and 4 are 0xC0 and 0x98.
    m_view->setSelection(3, 5);
    m_view->cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"А\u0098"_qs);
    QCOMPARE(m_view->text(), "x\r\n\xFF y"s);

    m_view->setCursorPosition(0);
    m_view->paste();
    // Pasting converts back: U+0098 becomes 0x98 again, so the cut bytes return unchanged.
    QCOMPARE(m_view->text(), "\xC0\x98x\r\n\xFF y"s);

    QGuiApplication::clipboard()->setText(u"Ж✓"_qs);
    m_view->setSelection(0, m_view->text().size());
    m_view->paste();
    // Pasting over the whole selection replaces it; Ж becomes 0xC6 and ✓, which the page lacks,
    // "?".
    QCOMPARE(m_view->text(), "\xC6?"s);
}

void AnsiTextViewTest::pastedLineBreaksBecomeCrLfAndNulStays() {
    QGuiApplication::clipboard()->setText("a\nb\rc\r\nd");
    m_view->paste();
    // A pasted lone LF or CR becomes CR LF, and CR LF stays one CR LF.
    QCOMPARE(m_view->text(), "a\r\nb\r\nc\r\nd"s);
    m_view->clear();
    // fromLatin1 with a length keeps the NUL, and the paste keeps it as a byte.
    QGuiApplication::clipboard()->setText(QString::fromLatin1("ab\0cd", 5));
    m_view->paste();
    QCOMPARE(m_view->text(), "ab\0cd"s);
}

void AnsiTextViewTest::keyboardSelection() {
    m_view->setText("one two\r\nthree");
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    // Two Shift+Right select the first two bytes.
    QCOMPARE(m_view->selectedBytes(), "on");
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one two");
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier);
    // Shift+End stops before the CR LF, and one more Shift+Right takes the CR LF whole.
    QCOMPARE(m_view->selectedBytes(), "one two\r\n");
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one two\r\nthree");
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    // Left with a selection collapses it to its start, 0.
    QCOMPARE(m_view->cursorPosition(), 0u);
    QVERIFY(!m_view->hasSelection());
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right goes to the start of the next word, 4, after "one ".
    QCOMPARE(m_view->cursorPosition(), 4u);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "one ");
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ShiftModifier);
    // Down from 0 goes to 9, the start of the second line right after the CR LF, and Shift+Home
    // there selects nothing, so the typed X is inserted rather than replacing a selection.
    QCOMPARE(m_view->cursorPosition(), 9u);
    QTest::keyClicks(m_view.get(), "X");
    QCOMPARE(m_view->text(), "one two\r\nXthree"s);
}

void AnsiTextViewTest::mouseSelectionAndDoubleClick() {
    m_view->setText("alpha beta gamma");
    QWidget* viewport = m_view->viewport();
    // y = 8 falls in the first line.
    const int y = 8;
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    QTest::mouseMove(viewport, QPoint(200, y));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(200, y));
    // Dragging from x 2 to x 200 selects the whole one-line text.
    QCOMPARE(m_view->selectedBytes(), "alpha beta gamma");

    // The middle of "beta": find its x through the layout.
    const auto x = 4 + m_view->layout().xOf(m_view->text(), 0, 8) / 64;
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCOMPARE(m_view->selectedBytes(), "beta");

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    QCOMPARE(m_view->cursorPosition(), 0u);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y));
    // Shift+click extends the selection from the caret at 0 to the clicked place, 8.
    QCOMPARE(m_view->cursorPosition(), 8u);
    QCOMPARE(m_view->selectedBytes(), "alpha be");
}

// Without edit shortcuts the view ignores Ctrl+A and Ctrl+V, and Ctrl+C goes on to the window's
// Copy action.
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
    // Focus arrives through the event loop, so the test waits for it.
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
    // With edit shortcuts on, the view handles Ctrl+A, Ctrl+X, Ctrl+V and Ctrl+Z itself.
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
    // Ctrl+Z undoes only the second paste.
    QCOMPARE(m_view->text(), "text"s);

    // Shift+Insert, Ctrl+Insert and Shift+Delete work either way.
    m_view->setEditShortcutsEnabled(false);
    m_view->selectAll();
    // Shift+Delete cuts and Shift+Insert pastes with edit shortcuts off, bringing back the cut
    // "text".
    QTest::keyClick(m_view.get(), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(m_view->text(), ""s);
    QTest::keyClick(m_view.get(), Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(m_view->text(), "text"s);
}

void AnsiTextViewTest::longWordsWrapWithinTheField() {
    const std::string word(2000, 'm');
    // The 2000-byte word has no space to break at, so it must be broken within the field's width.
    m_view->setText("short " + word + " end");
    const WrapLayout& layout = m_view->layout();
    const std::string& text = m_view->text();
    QVERIFY(layout.lineCount() > 10);
    // The second line starts at 6, after "short ", so the long word starts a new line.
    QCOMPARE(layout.lineStart(1), 6u);
    // The width available to text in 64ths of a pixel, taking 4 pixels off each side of the
    // viewport.
    const int available = (m_view->viewport()->width() - 8) * 64;
    for (std::size_t line = 0; line < layout.lineCount(); ++line)
        QVERIFY(layout.xOf(text, line, layout.lineEnd(text, line)) <= available);
    // The last line ends with the "d" of " end", so no bytes are lost in wrapping.
    QCOMPARE(text.substr(layout.lineStart(layout.lineCount() - 1)).back(), 'd');
}

void AnsiTextViewTest::contextMenuIsForwarded() {
    QSignalSpy requested(m_view.get(), &AnsiTextView::contextMenuRequested);
    const QPoint local(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, m_view->viewport()->mapToGlobal(local));
    QApplication::sendEvent(m_view->viewport(), &event);
    QCOMPARE(requested.count(), 1);
    // The signal carries the global position of the click.
    QCOMPARE(requested.at(0).at(0).toPoint(), m_view->viewport()->mapToGlobal(local));
    // Shift+F10 asks for the menu from the keyboard and is forwarded too.
    QTest::keyClick(m_view.get(), Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(requested.count(), 2);
}

void AnsiTextViewTest::droppedTextIsAnEdit() {
    m_view->setText("ab");
    QSignalSpy edited(m_view.get(), &AnsiTextView::userEdited);
    QMimeData data;
    data.setText(u"Ж\nx"_qs);
    QCOMPARE(dragAndDrop(&data, QPoint(200, 8)), true);
    // Dropped text is converted like a paste, Ж to 0xC6 and LF to CR LF, and goes in at the end
    // because x 200 lies past the text.
    QCOMPARE(m_view->text(), "ab\xC6\r\nx"s);
    QCOMPARE(edited.count(), 1);
    // The drop is one edit and leaves the dropped bytes selected.
    QCOMPARE(m_view->selectedBytes(), "\xC6\r\nx");

    // Files are the window's business: the field refuses them, so they go on to the window.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/file.txt")});
    // A drop of file URLs is not accepted and makes no edit.
    QCOMPARE(dragAndDrop(&files, QPoint(10, 8)), false);
    QCOMPARE(edited.count(), 1);
}

// Enters, moves over and drops on the field as a drag does; whether the field took the drop.
bool AnsiTextViewTest::dragAndDrop(QMimeData* data, QPoint at) {
    QWidget* viewport = m_view->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // If the field refuses the drag at enter, no move or drop is sent.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

namespace {

// Counts the paint events that a widget gets.
class PaintCounter : public QObject {
public:
    // Paint events seen since it was last reset.
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false lets every event go on to the widget.
        return false;
    }
};

} // namespace

// The first view's viewport is watched while the focus moves from it to the second view.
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
    PaintCounter paints;
    view->viewport()->installEventFilter(&paints);
    view->setFocus();
    // The wait ensures the paint from getting the focus has passed before the count is reset.
    QTRY_VERIFY(view->hasFocus() && paints.count > 0); // the focus-in repaint has passed
    paints.count = 0;
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Losing the focus must cause at least one paint of the viewport.
    QTRY_VERIFY(paints.count > 0);
}

void AnsiTextViewTest::caretStaysVisibleWhileMoving() {
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    // 100 lines of text, far more than the 98-pixel field shows.
    m_view->setText(lines);
    QCOMPARE(m_view->firstVisibleLine(), 0u);
    // Ctrl+End puts the caret at the last byte, and the view scrolls so that it stays visible.
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_view->cursorPosition(), lines.size());
    const auto last = m_view->layout().lineCount() - 1;
    // After the final CR LF there is one more, empty, line, so the last line index is lineCount
    // minus one.
    QVERIFY(m_view->firstVisibleLine() > 90 && m_view->firstVisibleLine() <= last);
    QTest::keyClick(m_view.get(), Qt::Key_PageUp);
    QTest::keyClick(m_view.get(), Qt::Key_Home, Qt::ControlModifier);
    // PageUp then Ctrl+Home goes back to the top.
    QCOMPARE(m_view->firstVisibleLine(), 0u);
}

// The same bytes in another code page are other characters: other widths, so other lines, and
// other letters, so other words. The caret and the selection stay on their bytes.
void AnsiTextViewTest::anotherCodePageWrapsAndGoesByItsOwnCharacters() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += i % 7 == 0 ? ' ' : static_cast<char>(0xC0 + i % 64);
    m_view->setText(text);
    m_view->setSelection(3, 10);
    std::vector<std::size_t> windows1251Lines;
    for (std::size_t line = 0; line < m_view->layout().lineCount(); ++line)
        windows1251Lines.push_back(m_view->layout().lineStart(line));
    const AnsiCodePage koi8 = AnsiCodePage::Load("KOI8-R");
    // Changing the code page keeps the bytes and the selection.
    m_view->setCodePage(koi8);
    QCOMPARE(m_view->text(), text);
    QCOMPARE(m_view->selectionStart(), 3u);
    QCOMPARE(m_view->selectionEnd(), 10u);

    // A view made with KOI8-R from the start must break the same lines as the view switched to it,
    // so the switch rewraps in full.
    AnsiTextView fresh(koi8);
    fresh.setFont(m_view->font());
    fresh.resize(m_view->size());
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    fresh.setText(text);
    QCOMPARE(m_view->layout().lineCount(), fresh.layout().lineCount());
    std::vector<std::size_t> koi8Lines;
    for (std::size_t line = 0; line < fresh.layout().lineCount(); ++line) {
        QCOMPARE(m_view->layout().lineStart(line), fresh.layout().lineStart(line));
        koi8Lines.push_back(fresh.layout().lineStart(line));
    }
    QVERIFY2(koi8Lines != windows1251Lines, "the widths differ enough to break other lines");

    // 0xBF is a letter in Windows-1251 and a sign in KOI8-R.
    m_view->setText("ab\xBF"
                    "cd");
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ControlModifier);
    // In KOI8-R Ctrl+Right stops at 2, before 0xBF.
    QCOMPARE(m_view->cursorPosition(), 2u);
    m_view->setCodePage(AnsiCodePage::Windows1251());
    m_view->setCursorPosition(0);
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ControlModifier);
    // In Windows-1251 all five bytes are one word, so Ctrl+Right from 0 goes to the end, 5.
    QCOMPARE(m_view->cursorPosition(), 5u);
}

void AnsiTextViewTest::utf8CharactersOfOtherScriptsAreDrawnFromTheirFonts() {
    // The field's font has no Chinese; a character that no font has shows as the font's empty box.
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    const auto drawn = [this](const std::string& text) {
        m_view->setText(text);
        return m_view->viewport()->grab().toImage();
    };
    // The image of a character that no font has serves as the empty box.
    const QImage missing = drawn("\xF3\xB0\x80\x80"); // U+F0000, private use
    // A character the field's font lacks must be drawn from another font, so its image differs
    // from the box.
    QVERIFY(drawn("\xE4\xB8\xAD") != missing);     // U+4E2D
}

void AnsiTextViewTest::utf8CharactersAreWholeForTypingAndEditing() {
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    typeUnicode(QStringLiteral("Пр"));
    // Each typed letter becomes its two UTF-8 bytes.
    QCOMPARE(m_view->text(), "\xD0\x9F\xD1\x80"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    // Left moves over both bytes of р, from 4 to 2.
    QCOMPARE(m_view->cursorPosition(), 2u);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    // Backspace at 2 removes both bytes of П, and Delete at 0 then removes р; undo brings р back.
    QCOMPARE(m_view->text(), "\xD1\x80"s);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), ""s);
    m_view->undo();
    QCOMPARE(m_view->text(), "\xD1\x80"s);

    // A character past the BMP, typed as its surrogate pair, and a stand-in between letters.
    m_view->setText("a\x80z");
    m_view->setCursorPosition(3);
    // fromUcs4 gives the two surrogates of U+1F600 in one key event, written as one four-byte
    // character.
    QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString::fromUcs4(U"\U0001F600", 1),
                        Qt::NoModifier);
    QCOMPARE(m_view->text(), "a\x80z\xF0\x9F\x98\x80"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    // Left goes from 7 to 3 over all four bytes.
    QCOMPARE(m_view->cursorPosition(), 3u);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    // A second Left goes to 2, before "z", and Backspace there removes the single byte 0x80 at 1.
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(m_view->text(), "az\xF0\x9F\x98\x80"s); // the stand-in goes as one byte

    // Deleting what stood between a lead byte and its continuation byte joins them into one
    // character, and the caret goes before it.
    m_view->setText("\xD0"
                    "A\x9F");
    m_view->setCursorPosition(2);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    // Backspace at 2 removes "A", and 0xD0 and 0x9F become one character.
    QCOMPARE(m_view->text(), "\xD0\x9F"s);
    // The old caret place, 1, is now inside that character, so the caret goes to its start, 0.
    QCOMPARE(m_view->cursorPosition(), 0u);
    m_view->undo();
    QCOMPARE(m_view->text(), "\xD0"
                             "A\x9F"s);
    // Undo puts back "A" and selects it, from 1 to 2.
    QCOMPARE(m_view->selectionStart(), 1u);
    QCOMPARE(m_view->selectionEnd(), 2u);

    // The box of a stand-in and of a character of several bytes is one box.
    m_view->setText("\xD0\x9F\x80");
    QVERIFY(m_view->characterRect(0).width() > 1);
    QVERIFY(m_view->characterRect(2).left() >= m_view->characterRect(0).right());
    QVERIFY(m_view->characterRect(2).width() > m_view->characterRect(0).width() / 2);

    // A place inside a character, given from outside or kept from another code page, is moved to
    // its start.
    m_view->setText("\xD0\x9F\xD0\x9F");
    m_view->setCodePage(AnsiCodePage::Windows1251());
    // In Windows-1251 every byte is a character, so 1 and 3 are valid places.
    m_view->setSelection(1, 3);
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    // In UTF-8, 1 and 3 fall inside characters, so each end moves to the start of its character, 0
    // and 2.
    QCOMPARE(m_view->selectionStart(), 0u);
    QCOMPARE(m_view->selectionEnd(), 2u);
    m_view->setCursorPosition(3);
    // Setting the caret inside a character moves it to that character's start too.
    QCOMPARE(m_view->cursorPosition(), 2u);
}

void AnsiTextViewTest::bytesThatAreNotUtf8SurviveTheClipboard() {
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    // Every byte but the line breaks, which a paste makes CR LF.
    std::string every;
    for (int b = 1; b < 0x100; ++b)
        if (b != '\r' && b != '\n')
            every += static_cast<char>(b);
    // Then a whole two-byte character, a cut three-byte sequence, a whole four-byte character and
    // an encoded surrogate, which the clipboard must also carry back unchanged.
    every += "\xD0\x9F\xE2\x82\xF0\x9F\x98\x80\xED\xA0\x80";
    m_view->setText(every);
    m_view->selectAll();
    m_view->copy();
    m_view->clear();
    m_view->paste();
    // A copy and paste within the field gives back every byte, including bytes that are not UTF-8.
    QCOMPARE(m_view->text(), every);

    // As text, for other programs and back from them, each stand-in is its own character.
    const QString asText = QApplication::clipboard()->text();
    // Bytes that are not UTF-8 appear in the text as characters of their own, such as U+EF80 and
    // U+EFFF, not as "?", while a valid sequence appears as its letter.
    QVERIFY(asText.contains(QChar(0xEF80)) && asText.contains(QChar(0xEFFF)) && asText.contains(u"П"_qs));
    // Setting the clipboard to that text alone leaves the paste only the text to go by.
    QApplication::clipboard()->setText(asText);
    m_view->clear();
    m_view->paste();
    QCOMPARE(m_view->text(), every);
}

void AnsiTextViewTest::doubleBytePairsAreWholeForTypingAndEditing() {
    m_view->setCodePage(AnsiCodePage::Load("GBK"));
    typeUnicode(QStringLiteral("中a文"));
    // 中 and 文 each become one two-byte pair, and "a" one byte.
    QCOMPARE(m_view->text(), "\xD6\xD0"
                             "a\xCE\xC4"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    // Left from the end, 5, goes over the whole pair to 3.
    QCOMPARE(m_view->cursorPosition(), 3u);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    // Two Shift+Left from 3 select "a" and then the whole pair before it.
    QCOMPARE(m_view->selectedBytes(), "\xD6\xD0"
                                      "a"s);
    m_view->setCursorPosition(5);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    // Backspace at 5 removes the last pair, and Delete at 0 the first.
    QCOMPARE(m_view->text(), "\xD6\xD0"
                             "a"s);
    m_view->setCursorPosition(0);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), "a"s);

    // Which lead-range bytes pair up is told from the text's start: one more lead byte before
    // them pairs them up anew. A lead byte whose trail makes no pair is a stand-in of one byte.
    m_view->setText("\x81\xC4\xE3\xBA\xC3\x81\x7F");
    m_view->setCursorPosition(7);
    for (const std::size_t position : {6u, 4u, 2u, 0u}) {
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        // Pairing from the start gives 81 C4, E3 BA, C3 81 and then 7F alone, so Left from 7 stops
        // at 6, 4, 2 and 0.
        QCOMPARE(m_view->cursorPosition(), std::size_t{position});
    }
    m_view->setText("\xC4\xE3\xBA\xC3\x81\x7F");
    m_view->setCursorPosition(6);
    for (const std::size_t position : {5u, 4u, 2u, 0u}) {
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        QCOMPARE(m_view->cursorPosition(), std::size_t{position});
    }
    // A screen reader counts the pairs as one character each.
    QCOMPARE(m_view->characterOffset(4), 2u);
    QCOMPARE(m_view->characterOffset(6), 4u);
    QCOMPARE(m_view->positionOfOffset(3), 5u);
    QCOMPARE(m_view->charactersIn(0, 6), 4u);
    // The middle of a pair is no place for the caret; a double click takes the word of CJK
    // characters, and Ctrl+Left stops at its end.
    m_view->setCursorPosition(3);
    // Position 3 is inside the pair BA C3, so the caret goes to its start, 2.
    QCOMPARE(m_view->cursorPosition(), 2u);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, m_view->characterRect(2).center());
    QCOMPARE(m_view->selectionStart(), 0u);
    // A double click on the second pair selects both pairs, bytes 0 to 4, as one word.
    QCOMPARE(m_view->selectionEnd(), 4u);
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ControlModifier);
    // From the end, 6, Ctrl+Left stops at 4, the end of that word.
    QCOMPARE(m_view->cursorPosition(), 4u);
    // A pair is one box; the stand-in and the byte after it are two.
    QVERIFY(m_view->characterRect(2).left() >= m_view->characterRect(0).right());
    QVERIFY(m_view->characterRect(4).right() < m_view->characterRect(5).left());

    // Deleting what stood between a lead byte and its trail joins them into one character.
    m_view->setText("\xD6\x7F\xD0");
    m_view->setCursorPosition(2);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    // Backspace at 2 removes 0x7F, and 0xD6 and 0xD0 become one pair.
    QCOMPARE(m_view->text(), "\xD6\xD0"s);
    // The old caret place, 1, is now inside that pair, so the caret goes to its start, 0.
    QCOMPARE(m_view->cursorPosition(), 0u);
}

void AnsiTextViewTest::doubleByteTextSurvivesTheClipboardAndCodePageSwitches() {
    m_view->setCodePage(AnsiCodePage::Load("CP932"));
    std::string every;
    for (int b = 1; b < 0x100; ++b)
        if (b != '\r' && b != '\n')
            every += static_cast<char>(b);
    // A whole pair, then a lone lead byte 0x81 at the very end, which has no trail.
    every += "\x82\xA0\x81";
    m_view->setText(every);
    m_view->selectAll();
    m_view->copy();
    const QString asText = QApplication::clipboard()->text();
    // The pair appears as あ and the lone lead byte as a character of its own, U+EF81.
    QVERIFY(asText.contains(u"あ"_qs) && asText.contains(QChar(0xEF81)));
    QApplication::clipboard()->setText(asText);
    m_view->clear();
    m_view->paste();
    // Pasting that text back gives the same bytes.
    QCOMPARE(m_view->text(), every);

    for (const char* name : {"GBK", "BIG5", "UTF-8", "CP1251", "CP932"}) {
        m_view->setCodePage(AnsiCodePage::Load(name));
        // Switching among double-byte pages, UTF-8 and a single-byte page never changes the stored
        // bytes.
        QCOMPARE(m_view->text(), every);
    }
    // Back in CP932, the view's own conversion gives exactly the text that was copied.
    QCOMPARE(m_view->characters().toUnicode(every), asText);
}

QTEST_MAIN(AnsiTextViewTest)
#include "AnsiTextViewTest.moc"
