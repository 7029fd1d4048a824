// SPDX-License-Identifier: MIT
// The text field as assistive technologies see it: through Qt's accessibility interfaces, as the
// AT-SPI bridge reads them for a screen reader. What it reports of changes needs an active bridge,
// which offscreen has not: the end-to-end accessibility test listens to those.
#include "ui/services/Accessibility.h"
#include "ui/textfield/AnsiTextView.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace std::string_literals;

class AnsiTextViewAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test function; every later query for an interface depends on it.
    void initTestCase() { InstallAccessibility(); } // no application object here to install it

    void init() {
        m_owner = std::make_unique<QWidget>();
        m_owner->setAccessibleName(QStringLiteral("Верхнее поле"));
        auto* layout = new QVBoxLayout(m_owner.get());
        m_view = new AnsiTextView(m_owner.get());
        layout->addWidget(m_view);
        // The fixed font and the owner's 200 by 98 size set how much fits on a line, which the
        // wrapping and character box tests rely on.
        m_view->setFont(QFont("DejaVu Sans", 8));
        m_owner->resize(200, 98);
        m_owner->show();
        // Focus is set before the window shows so that state().focused already holds in
        // isEditableTextNamedByItsOwner.
        m_view->setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
        // Qt's accessibility cache owns this interface, so the test never deletes it.
        m_accessible = QAccessible::queryAccessibleInterface(m_view);
        QVERIFY(m_accessible && m_accessible->textInterface() && m_accessible->editableTextInterface());
    }

    void cleanup() { m_owner.reset(); }

    void isEditableTextNamedByItsOwner() {
        QCOMPARE(m_accessible->role(), QAccessible::EditableText);
        QVERIFY(m_accessible->state().editable && m_accessible->state().multiLine);
        QVERIFY(m_accessible->state().focused);
        QCOMPARE(m_accessible->text(QAccessible::Name), QStringLiteral("Верхнее поле"));
        // A name set on the view itself wins over the owner's name.
        m_view->setAccessibleName(QStringLiteral("own"));
        QCOMPARE(m_accessible->text(QAccessible::Name), QStringLiteral("own"));
    }

    // Offsets are bytes: a CR LF is two characters, a Windows-1251 letter one.
    void readsTheBytesAsCharacters() {
        // Eight bytes make eight characters: three letters, CR and LF counted apart, 'a', 'b', and
        // 0x98, which the test expects back as U+0098.
        m_view->setText("\xCF\xF0\xE8\r\nab\x98");
        QAccessibleTextInterface* text = m_accessible->textInterface();
        QCOMPARE(text->characterCount(), 8);
        QCOMPARE(m_accessible->text(QAccessible::Value), u"При\r\nab\u0098"_qs);
        QCOMPARE(text->text(0, -1), u"При\r\nab\u0098"_qs);
        // The end offset is exclusive: offsets 2 to 5 give one letter, CR, LF and 'a'.
        QCOMPARE(text->text(2, 6), u"и\r\na"_qs);
        // An end past the text is cut at the eighth character, so only the last two come back.
        QCOMPARE(text->text(6, 100), u"b\u0098"_qs);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(1, QAccessible::CharBoundary, &start, &end), u"р"_qs);
        QCOMPARE(std::pair(start, end), std::pair(1, 2));
        // There is nothing before offset 0 or after the last offset, 7, so both give an empty
        // string.
        QCOMPARE(text->textBeforeOffset(0, QAccessible::CharBoundary, &start, &end), QString());
        QCOMPARE(text->textAfterOffset(7, QAccessible::CharBoundary, &start, &end), QString());
    }

    // The accessibility bus cannot carry a NUL in a string: it is read as the symbol for null, one
    // character in its place, so the offsets after it still agree.
    void readsNulAsTheSymbolForNull() {
        // The s suffix keeps both NULs in the std::string; a plain literal would stop at the first
        // one.
        m_view->setText("a\0b\0"s);
        QAccessibleTextInterface* text = m_accessible->textInterface();
        QCOMPARE(text->characterCount(), 4);
        QCOMPARE(m_accessible->text(QAccessible::Value), u"a\u2400b\u2400"_qs);
        QCOMPARE(text->text(1, 3), u"\u2400b"_qs);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(3, QAccessible::CharBoundary, &start, &end), u"\u2400"_qs);
        QCOMPARE(std::pair(start, end), std::pair(3, 4));
    }

    // Choosing the code page after setText reads the same six bytes again in KOI8-R; the bytes
    // themselves are not converted.
    void readsTheBytesInTheCodePageChosenSince() {
        m_view->setText("\xF0\xD2\xC9\xD7\xC5\xD4");
        m_view->setCodePage(AnsiCodePage::Load("KOI8-R"));
        QCOMPARE(m_accessible->textInterface()->text(0, -1), u"Привет"_qs);
        QCOMPARE(m_accessible->textInterface()->characterCount(), 6);
    }

    // In UTF-8 offsets count characters as Qt does (UTF-16 units): a Cyrillic letter of two bytes
    // is one, a character past the BMP two, a byte that is not UTF-8 one.
    void utf8OffsetsCountCharacters() {
        m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
        // Twelve bytes give eight characters: two 2-byte letters, CR, LF, a 4-byte character that
        // takes two UTF-16 units, the lone byte 0x80 read as U+EF80, and 'z'.
        m_view->setText("\xD0\x9F\xD1\x80\r\n\xF0\x9F\x98\x80\x80z");
        QAccessibleTextInterface* text = m_accessible->textInterface();
        QCOMPARE(text->characterCount(), 8);
        QCOMPARE(text->text(0, -1), u"Пр\r\n\U0001F600\uEF80z"_qs);
        QCOMPARE(text->text(1, 4), u"р\r\n"_qs);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(4, QAccessible::CharBoundary, &start, &end), u"\U0001F600"_qs);
        QCOMPARE(std::pair(start, end), std::pair(4, 6));
        QCOMPARE(text->textAfterOffset(4, QAccessible::CharBoundary, &start, &end), u"\uEF80"_qs);
        QCOMPARE(std::pair(start, end), std::pair(6, 7));
        QCOMPARE(text->textBeforeOffset(1, QAccessible::CharBoundary, &start, &end), u"П"_qs);
        QCOMPARE(std::pair(start, end), std::pair(0, 1));

        // Character 2 comes after the two 2-byte letters, so the view's caret lands on byte 4.
        text->setCursorPosition(2);
        QCOMPARE(m_view->cursorPosition(), 4u);
        QCOMPARE(text->cursorPosition(), 2);
        // Characters 1 to 7 cover bytes 2 to 11, from the second letter through the lone 0x80.
        text->setSelection(0, 1, 7);
        QCOMPARE(m_view->selectedBytes(), "\xD1\x80\r\n\xF0\x9F\x98\x80\x80"s);
        int selStart = -1, selEnd = -1;
        text->selection(0, &selStart, &selEnd);
        QCOMPARE(std::pair(selStart, selEnd), std::pair(1, 7));

        // Replacing the 2-byte first letter with another 2-byte letter leaves the count at eight.
        m_accessible->editableTextInterface()->replaceText(0, 1, u"Ж"_qs);
        QCOMPARE(m_view->text(), "\xD0\x96\xD1\x80\r\n\xF0\x9F\x98\x80\x80z"s);
        QCOMPARE(text->characterCount(), 8);
    }

    // A screen reader reads the line on screen: wrapped lines are lines, each with its break.
    void linesAreTheLinesOnScreen() {
        // A 200-letter word cannot fit in the 200-pixel-wide field, so it must wrap over more than
        // one screen line.
        const std::string word(200, 'w');
        m_view->setText("one\r\n" + word + " two");
        QAccessibleTextInterface* text = m_accessible->textInterface();
        QVERIFY(m_view->layout().lineCount() >= 3);
        const auto line = [&](std::size_t index) {
            const int start = int(m_view->layout().lineStart(index));
            // A line ends where the next one starts; the last line ends at the character count.
            const int end = index + 1 < m_view->layout().lineCount() ? int(m_view->layout().lineStart(index + 1))
                                                                     : text->characterCount();
            return std::tuple(text->text(start, end), start, end);
        };
        int start = -1, end = -1;
        // A line includes its own CR LF, so offset 2 gives the first line from 0 to 5.
        const QString first = text->textAtOffset(2, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(std::tuple(first, start, end), std::tuple(u"one\r\n"_qs, 0, 5));
        const QString second = text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(std::tuple(second, start, end), line(1));
        // The second line is shorter than the word, which shows that lines follow the wrapping and
        // not the CR LF breaks alone.
        QVERIFY(second.size() < int(word.size()));
        // end + 1 lies inside the third line, so the line before it is the second line again.
        const QString before = text->textBeforeOffset(end + 1, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(std::tuple(before, start, end), line(1));
        // Offset 3 is on the first line, so there is no line before it.
        QCOMPARE(text->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end), QString());
        QCOMPARE(text->textAfterOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end), QString());
    }

    void caretAndSelectionBothWays() {
        m_view->setText("abcdef");
        QAccessibleTextInterface* text = m_accessible->textInterface();
        // The offsets are given end first; the view stores them in order as 1 to 4, and the caret
        // goes to the second offset, 1.
        text->setSelection(0, 4, 1);
        QCOMPARE(std::pair(m_view->selectionStart(), m_view->selectionEnd()), std::pair(1ul, 4ul));
        QCOMPARE(text->cursorPosition(), 1);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(std::tuple(text->selectionCount(), start, end), std::tuple(1, 1, 4));
        // Removing the selection leaves the caret where the selection put it.
        text->removeSelection(0);
        QCOMPARE(std::tuple(text->selectionCount(), text->cursorPosition()), std::tuple(0, 1));
        text->setCursorPosition(5);
        QCOMPARE(m_view->cursorPosition(), 5u);
        // A selection made in the view is seen through the interface too.
        m_view->selectAll();
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 6));
    }

    // What a screen reader changes is the user's change, made as a paste makes it.
    void editsAreTheUsersEdits_data() {
        // Insert uses only start, delete and replace use start and end, and value replaces the
        // whole text.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("result");
        // The literal is split so that "bc" is not read as more hex digits of the \xC6 escape.
        QTest::newRow("insert") << "insert" << 1 << 1 << u"Ж"_qs
                                << QByteArray("a\xC6"
                                              "bc");
        // A lone LF, a lone CR and a CR LF each become a single CR LF; none is doubled.
        QTest::newRow("insert: line breaks become CR LF")
            << "insert" << 3 << 3 << u"\nx\ry\r\n"_qs << QByteArray("abc\r\nx\r\ny\r\n");
        // The length 6 keeps the NUL inside the expected bytes.
        QTest::newRow("insert: NUL is kept") << "insert" << 0 << 0 << u"x\0y"_qs << QByteArray("x\0yabc", 6);
        // A character the code page cannot hold becomes '?'.
        QTest::newRow("insert: outside the code page") << "insert" << 0 << 0 << u"é"_qs << QByteArray("?abc");
        QTest::newRow("delete") << "delete" << 0 << 2 << QString() << QByteArray("c");
        QTest::newRow("replace") << "replace" << 1 << 3 << u"ZZZ"_qs << QByteArray("aZZZ");
        // An end past the text is cut at its end, so "c" is replaced and "ab" stays.
        QTest::newRow("replace: past the end") << "replace" << 2 << 99 << u"!"_qs << QByteArray("ab!");
        QTest::newRow("value") << "value" << 0 << 0 << u"new"_qs << QByteArray("new");
    }

    void editsAreTheUsersEdits() {
        QFETCH(QString, edit);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(QByteArray, result);
        m_view->setText("abc");
        // Every kind of edit, setting the value included, must emit userEdited exactly once.
        QSignalSpy edited(m_view, &AnsiTextView::userEdited);
        QAccessibleEditableTextInterface* editable = m_accessible->editableTextInterface();
        if (edit == "insert")
            editable->insertText(start, text);
        else if (edit == "delete")
            editable->deleteText(start, end);
        else if (edit == "replace")
            editable->replaceText(start, end, text);
        else
            m_accessible->setText(QAccessible::Value, text);
        QCOMPARE(QByteArray::fromStdString(m_view->text()), result);
        QCOMPARE(edited.count(), 1);
        // One undo reverts the whole edit, as it does after a paste.
        m_view->undo();
        QCOMPARE(m_view->text(), "abc"s);
    }

    void characterBoxesAndPointsAgree() {
        m_view->setText("one\r\ntwo\tthree " + std::string(100, 'x'));
        QAccessibleTextInterface* text = m_accessible->textInterface();
        // The offsets fall on the first line, after the CR LF, around the tab, and far into the
        // wrapped run of x's.
        for (int offset : {0, 2, 5, 8, 9, 15, 40, 100}) {
            const QRect box = text->characterRect(offset);
            QVERIFY2(box.isValid(), qPrintable(QString::number(offset)));
            // A point a quarter box-width left of the centre lies in the box's left half, so it
            // must map back to this offset and not the next one.
            QCOMPARE(text->offsetAtPoint(box.center() - QPoint(box.width() / 4, 0)), offset);
        }
        // Offset 5 follows the CR LF at 3 and 4, so its box lies on a lower line.
        QVERIFY(text->characterRect(5).top() > text->characterRect(0).top());
        // offsetAtPoint takes screen coordinates; a point above and left of the viewport hits no
        // character and gives -1.
        QCOMPARE(text->offsetAtPoint(m_view->viewport()->mapToGlobal(QPoint(-5, -5))), -1);
    }

    void scrollsToWhatItIsAskedFor() {
        std::string lines;
        for (int i = 0; i < 200; ++i)
            lines += "line\r\n";
        m_view->setText(lines);
        // Scrolling to text must not move the caret, which stays at 0.
        m_accessible->textInterface()->scrollToSubstring(600, 604);
        QVERIFY(m_view->firstVisibleLine() > 0);
        QCOMPARE(m_view->cursorPosition(), 0u);
        const QRect box = m_accessible->textInterface()->characterRect(600);
        // The box is in screen coordinates and is mapped back into the viewport to check that it
        // shows.
        QVERIFY(m_view->viewport()->rect().contains(m_view->viewport()->mapFromGlobal(box.center())));
    }

private:
    // Owns the whole window; the view, as its child, goes with it in cleanup.
    std::unique_ptr<QWidget> m_owner;
    AnsiTextView* m_view = nullptr;
    // Borrowed from Qt's cache for the current view; it is set again in each init.
    QAccessibleInterface* m_accessible = nullptr;
};

QTEST_MAIN(AnsiTextViewAccessibleTest)
#include "AnsiTextViewAccessibleTest.moc"
