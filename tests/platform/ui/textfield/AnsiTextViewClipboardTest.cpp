// SPDX-License-Identifier: MIT
// The text field's clipboard and drops: its own bytes kept whole, other programs' text in the code
// page, line breaks made CR LF, NULs and bytes that are no character kept.
#include "AnsiTextViewFixture.h"
#include "ui/textfield/AnsiTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace std::string_literals;

class AnsiTextViewClipboardTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture creates and shows a new view in m_view for each test, and cleanup closes it.
    void init() { QVERIFY(ShowTextView(m_view)); }
    void cleanup() { CloseTextView(m_view); }

    void copyCutAndPasteThroughTheClipboard();
    void pastedLineBreaksBecomeCrLfAndNulStays();
    void droppedTextIsAnEdit();
    void bytesThatAreNotUtf8SurviveTheClipboard();
    void doubleByteTextSurvivesTheClipboardAndCodePageSwitches();

private:
    bool dragAndDrop(QMimeData* data, QPoint at);

    std::unique_ptr<AnsiTextView> m_view;
};

void AnsiTextViewClipboardTest::copyCutAndPasteThroughTheClipboard() {
    // The clipboard gets the bytes as text in the code page, while copying leaves the field's
    // bytes unchanged.
    m_view->setText("x\r\n\xC0\x98\xFF y");
    m_view->selectAll();
    m_view->copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"x\r\nА\u0098я y"_qs);
    QCOMPARE(m_view->text(), "x\r\n\xC0\x98\xFF y"s);

    // Bytes 3 and 4 are the two bytes after the CR LF.
    m_view->setSelection(3, 5);
    m_view->cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"А\u0098"_qs);
    QCOMPARE(m_view->text(), "x\r\n\xFF y"s);

    m_view->setCursorPosition(0);
    // Pasting right after the cut puts back exactly the bytes that were cut, 0x98 included.
    m_view->paste();
    QCOMPARE(m_view->text(), "\xC0\x98x\r\n\xFF y"s);

    // Text set by another program goes through the code page: a character it cannot hold becomes
    // '?'.
    QGuiApplication::clipboard()->setText(u"Ж✓"_qs);
    m_view->setSelection(0, m_view->text().size());
    m_view->paste();
    QCOMPARE(m_view->text(), "\xC6?"s);
}

void AnsiTextViewClipboardTest::pastedLineBreaksBecomeCrLfAndNulStays() {
    // Each of LF, CR and CR LF becomes one CR LF.
    QGuiApplication::clipboard()->setText("a\nb\rc\r\nd");
    m_view->paste();
    QCOMPARE(m_view->text(), "a\r\nb\r\nc\r\nd"s);
    m_view->clear();
    // The length 5 keeps the NUL in the clipboard text.
    QGuiApplication::clipboard()->setText(QString::fromLatin1("ab\0cd", 5));
    m_view->paste();
    QCOMPARE(m_view->text(), "ab\0cd"s);
}

void AnsiTextViewClipboardTest::droppedTextIsAnEdit() {
    m_view->setText("ab");
    QSignalSpy edited(m_view.get(), &AnsiTextView::userEdited);
    QMimeData data;
    data.setText(u"Ж\nx"_qs);
    // The drop point lies past the end of "ab", so the text lands at the end and is left selected.
    QCOMPARE(dragAndDrop(&data, QPoint(200, 8)), true);
    QCOMPARE(m_view->text(), "ab\xC6\r\nx"s);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(m_view->selectedBytes(), "\xC6\r\nx");

    // Files are the window's business: the field refuses them, so they go on to the window.
    QMimeData files;
    // Mime data that holds only a file URL and no text.
    files.setUrls({QUrl::fromLocalFile("/tmp/file.txt")});
    // The field refuses the drag at enter, so no edit happens and the count stays at 1.
    QCOMPARE(dragAndDrop(&files, QPoint(10, 8)), false);
    QCOMPARE(edited.count(), 1);
}

void AnsiTextViewClipboardTest::bytesThatAreNotUtf8SurviveTheClipboard() {
    m_view->setCodePage(AnsiCodePage::Load("UTF-8"));
    // Every byte but the line breaks, which a paste makes CR LF.
    std::string every;
    // Every byte from 1 to 255 except CR and LF, then a few multi-byte sequences, some complete
    // and some not.
    for (int b = 1; b < 0x100; ++b)
        if (b != '\r' && b != '\n')
            every += static_cast<char>(b);
    every += "\xD0\x9F\xE2\x82\xF0\x9F\x98\x80\xED\xA0\x80";
    m_view->setText(every);
    m_view->selectAll();
    m_view->copy();
    m_view->clear();
    m_view->paste();
    // The copy, clear and paste round trip must give back every byte unchanged.
    QCOMPARE(m_view->text(), every);

    // As text, for other programs and back from them, each stand-in is its own character.
    const QString asText = QApplication::clipboard()->text();
    // In the text form, bytes that are not UTF-8 become characters such as U+EF80 and U+EFFF,
    // while the valid pair still reads as a letter.
    QVERIFY(asText.contains(QChar(0xEF80)) && asText.contains(QChar(0xEFFF)) && asText.contains(u"П"_qs));
    // Setting plain text leaves only the text form on the clipboard, so the paste has to rebuild
    // every byte from the characters alone.
    QApplication::clipboard()->setText(asText);
    m_view->clear();
    m_view->paste();
    QCOMPARE(m_view->text(), every);
}

void AnsiTextViewClipboardTest::doubleByteTextSurvivesTheClipboardAndCodePageSwitches() {
    m_view->setCodePage(AnsiCodePage::Load("CP932"));
    std::string every;
    for (int b = 1; b < 0x100; ++b)
        if (b != '\r' && b != '\n')
            every += static_cast<char>(b);
    // A double-byte pair the test expects to read as あ, then a lone lead byte it expects to read
    // as U+EF81.
    every += "\x82\xA0\x81";
    m_view->setText(every);
    m_view->selectAll();
    m_view->copy();
    const QString asText = QApplication::clipboard()->text();
    QVERIFY(asText.contains(u"あ"_qs) && asText.contains(QChar(0xEF81)));
    QApplication::clipboard()->setText(asText);
    m_view->clear();
    m_view->paste();
    QCOMPARE(m_view->text(), every);

    // Switching code pages changes only how the bytes read, never the bytes themselves.
    for (const char* name : {"GBK", "BIG5", "UTF-8", "CP1251", "CP932"}) {
        m_view->setCodePage(AnsiCodePage::Load(name));
        QCOMPARE(m_view->text(), every);
    }
    // After the loop the code page is CP932 again, so decoding gives the same text that was
    // copied.
    QCOMPARE(m_view->characters().toUnicode(every), asText);
}

// Enters, moves over and drops on the field as a drag does; whether the field took the drop.
bool AnsiTextViewClipboardTest::dragAndDrop(QMimeData* data, QPoint at) {
    // The events go to the viewport, where a real drag delivers them.
    QWidget* viewport = m_view->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    // A refused enter means no move or drop is sent, just as in a real drag.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

QTEST_MAIN(AnsiTextViewClipboardTest)
#include "AnsiTextViewClipboardTest.moc"
