// SPDX-License-Identifier: MIT
// The text field in other code pages: single-byte wrapping and words, UTF-8 and double-byte characters
// whole for typing and editing, other scripts drawn from their fonts.
#include "AnsiTextViewFixture.h"
#include "ui/textfield/AnsiTextView.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace std::string_literals;

class AnsiTextViewCodePagesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(ShowTextView(m_view)); }
    void cleanup() { CloseTextView(m_view); }

    void anotherCodePageWrapsAndGoesByItsOwnCharacters();
    void utf8CharactersOfOtherScriptsAreDrawnFromTheirFonts();
    void utf8CharactersAreWholeForTypingAndEditing();
    void doubleBytePairsAreWholeForTypingAndEditing();

private:
    std::unique_ptr<AnsiTextView> m_view;
};

void AnsiTextViewCodePagesTest::anotherCodePageWrapsAndGoesByItsOwnCharacters() {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += i % 7 == 0 ? ' ' : static_cast<char>(0xC0 + i % 64);
    m_view->setText(text);
    m_view->setSelection(3, 10);
    std::vector<std::size_t> windows1251Lines;
    for (std::size_t line = 0; line < m_view->layout().lineCount(); ++line)
        windows1251Lines.push_back(m_view->layout().lineStart(line));
    const AnsiCodePage koi8 = AnsiCodePage::Load("KOI8-R");
    m_view->setCodePage(koi8);
    QCOMPARE(m_view->text(), text);
    QCOMPARE(m_view->selectionStart(), 3u);
    QCOMPARE(m_view->selectionEnd(), 10u);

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
    QCOMPARE(m_view->cursorPosition(), 2u);
    m_view->setCodePage(AnsiCodePage::Windows1251());
    m_view->setCursorPosition(0);
    QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(m_view->cursorPosition(), 5u);
}

void AnsiTextViewCodePagesTest::utf8CharactersOfOtherScriptsAreDrawnFromTheirFonts() {
    // The field's font has no Chinese; a character that no font has shows as the font's empty box.
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    const auto drawn = [this](const std::string& text) {
        m_view->setText(text);
        return m_view->viewport()->grab().toImage();
    };
    const QImage missing = drawn("\xF3\xB0\x80\x80"); // U+F0000, private use
    QVERIFY(drawn("\xE4\xB8\xAD") != missing);        // U+4E2D
}

void AnsiTextViewCodePagesTest::utf8CharactersAreWholeForTypingAndEditing() {
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    TypeUnicode(*m_view, QStringLiteral("Пр"));
    QCOMPARE(m_view->text(), "\xD0\x9F\xD1\x80"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QCOMPARE(m_view->cursorPosition(), 2u);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(m_view->text(), "\xD1\x80"s);
    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    QCOMPARE(m_view->text(), ""s);
    m_view->undo();
    QCOMPARE(m_view->text(), "\xD1\x80"s);

    // A character past the BMP, typed as its surrogate pair, and a stand-in between letters.
    m_view->setText("a\x80z");
    m_view->setCursorPosition(3);
    QTest::sendKeyEvent(QTest::Click, m_view.get(), Qt::Key_unknown, QString::fromUcs4(U"\U0001F600", 1),
                        Qt::NoModifier);
    QCOMPARE(m_view->text(), "a\x80z\xF0\x9F\x98\x80"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QCOMPARE(m_view->cursorPosition(), 3u);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(m_view->text(), "az\xF0\x9F\x98\x80"s); // the stand-in goes as one byte

    // Deleting what stood between a lead byte and its continuation byte joins them into one
    // character, and the caret goes before it.
    m_view->setText("\xD0"
                    "A\x9F");
    m_view->setCursorPosition(2);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(m_view->text(), "\xD0\x9F"s);
    QCOMPARE(m_view->cursorPosition(), 0u);
    m_view->undo();
    QCOMPARE(m_view->text(), "\xD0"
                             "A\x9F"s);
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
    m_view->setSelection(1, 3);
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    QCOMPARE(m_view->selectionStart(), 0u);
    QCOMPARE(m_view->selectionEnd(), 2u);
    m_view->setCursorPosition(3);
    QCOMPARE(m_view->cursorPosition(), 2u);
}

void AnsiTextViewCodePagesTest::doubleBytePairsAreWholeForTypingAndEditing() {
    m_view->setCodePage(AnsiCodePage::Load("GBK"));
    TypeUnicode(*m_view, QStringLiteral("中a文"));
    QCOMPARE(m_view->text(), "\xD6\xD0"
                             "a\xCE\xC4"s);
    QTest::keyClick(m_view.get(), Qt::Key_Left);
    QCOMPARE(m_view->cursorPosition(), 3u);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(m_view->selectedBytes(), "\xD6\xD0"
                                      "a"s);
    m_view->setCursorPosition(5);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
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
    QCOMPARE(m_view->cursorPosition(), 2u);
    QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, m_view->characterRect(2).center());
    QCOMPARE(m_view->selectionStart(), 0u);
    QCOMPARE(m_view->selectionEnd(), 4u);
    QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(m_view->cursorPosition(), 4u);
    // A pair is one box; the stand-in and the byte after it are two.
    QVERIFY(m_view->characterRect(2).left() >= m_view->characterRect(0).right());
    QVERIFY(m_view->characterRect(4).right() < m_view->characterRect(5).left());

    // Deleting what stood between a lead byte and its trail joins them into one character.
    m_view->setText("\xD6\x7F\xD0");
    m_view->setCursorPosition(2);
    QTest::keyClick(m_view.get(), Qt::Key_Backspace);
    QCOMPARE(m_view->text(), "\xD6\xD0"s);
    QCOMPARE(m_view->cursorPosition(), 0u);
}

QTEST_MAIN(AnsiTextViewCodePagesTest)
#include "AnsiTextViewCodePagesTest.moc"
