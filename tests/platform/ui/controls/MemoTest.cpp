// SPDX-License-Identifier: MIT
#include "ui/controls/Memo.h"

#include "core/text/AnsiCodePage.h"
#include "ui/services/Application.h"

#include "ui/controls/Menus.h"
#include "ui/testing/FakePrompts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <string>

using namespace std::string_literals;

Q_DECLARE_METATYPE(std::string)

namespace {

// Types any characters, as a keyboard layout would deliver them (keyClicks takes Latin-1 only).
void Type(QWidget* widget, const QString& text) {
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// What a field shows, as it gives it to the clipboard.
QString ShownText(TMemo& memo) {
    memo.SelectAll();
    memo.CopyToClipboard();
    return QApplication::clipboard()->text();
}

} // namespace

// The text field's promises, tested only through TMemo's own API and keys sent to it.
class MemoTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_memo = std::make_unique<TMemo>(nullptr, QStringLiteral("Field"));
        m_changes = 0;
        m_memo->OnChange = [this](QObject*) { ++m_changes; };
        m_memo->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_memo.get()));
    }
    void cleanup() { m_memo.reset(); }

    // Every text reads back as it was assigned, byte for byte.
    void assignedTextReadsBack_data() {
        QTest::addColumn<std::string>("assigned");
        std::string everyByte;
        for (int b = 0; b < 256; ++b)
            everyByte.push_back(static_cast<char>(b));
        QTest::newRow("plain") << "abc"s;
        QTest::newRow("CR LF") << "a\r\nb"s;
        QTest::newRow("lone CR") << "a\rb"s;
        QTest::newRow("lone LF") << "a\nb"s;
        QTest::newRow("mixed breaks") << "\n\r\r\n\n\r"s;
        QTest::newRow("final CR LF") << "a\r\n"s;
        QTest::newRow("NUL inside") << "ab\0cd"s;
        QTest::newRow("NUL first") << "\0ab"s;
        QTest::newRow("only a NUL") << "\0"s;
        QTest::newRow("every byte") << everyByte;
        QTest::newRow("Windows-1251") << "\xCF\xF0\xE8\xE2\xE5\xF2 \x98\xA0"s;
    }
    void assignedTextReadsBack() {
        QFETCH(std::string, assigned);
        m_memo->SetText(assigned);
        QCOMPARE(m_memo->Text(), assigned);
        QCOMPARE(m_changes, assigned.empty() ? 0 : 1);
    }

    void equalTextRunsNoHandler() {
        m_memo->SetText("abc");
        m_memo->SetText("abc");
        QCOMPARE(m_changes, 1);
    }

    void textWithNulIsComparedWhole() {
        m_memo->SetText("ab\0cd"s);
        m_memo->SetText("ab\0cd"s);
        QCOMPARE(m_changes, 1);
        m_memo->SetText("ab\0ce"s);
        QCOMPARE(m_changes, 2);
    }

    // A NUL is a byte like any other through every edit: it is one character to the caret, and
    // the clipboard, undo and pasting keep it and what follows it.
    void nulSurvivesEveryEdit_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<std::string>("result");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("type after it") << "type"
                                       << "a\0bc"s << QString();
        QTest::newRow("Backspace takes it alone") << "backspace"
                                                  << "ab"s << QString();
        QTest::newRow("cut and paste back") << "cut-paste"
                                            << "a\0b"s << QString::fromLatin1("a\0b", 3);
        QTest::newRow("copy") << "copy"
                              << "a\0b"s << QString::fromLatin1("\0b", 2);
        QTest::newRow("paste from another program") << "paste"
                                                    << "\0x\r\ny\0a\0b"s << QString::fromLatin1("\0x\ny\0", 5);
        QTest::newRow("undo a deletion") << "undo"
                                         << "a\0b"s << QString();
    }
    void nulSurvivesEveryEdit() {
        QFETCH(QString, edit);
        QFETCH(std::string, result);
        QFETCH(QString, clipboard);
        m_memo->SetText("a\0b"s);
        if (edit == u"type") {
            m_memo->SelectBytes(3, 0);
            QTest::keyClicks(m_memo.get(), QStringLiteral("c"));
        } else if (edit == u"backspace") {
            m_memo->SelectBytes(2, 0);
            QTest::keyClick(m_memo.get(), Qt::Key_Backspace);
        } else if (edit == u"cut-paste") {
            m_memo->SelectAll();
            m_memo->CutToClipboard();
            QCOMPARE(m_memo->Text(), ""s);
            m_memo->PasteFromClipboard();
        } else if (edit == u"copy") {
            m_memo->SelectBytes(1, 2);
            QCOMPARE(m_memo->SelLength(), 2);
            m_memo->CopyToClipboard();
        } else if (edit == u"paste") {
            QApplication::clipboard()->setText(clipboard);
            m_memo->SelectBytes(0, 0);
            m_memo->PasteFromClipboard();
        } else if (edit == u"undo") {
            m_memo->SelectBytes(1, 1);
            m_memo->ClearSelection();
            QCOMPARE(m_memo->Text(), "ab"s);
            m_memo->Undo();
        }
        QCOMPARE(m_memo->Text(), result);
        if (!clipboard.isNull())
            QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    void clearRunsNoHandler() {
        m_memo->SetText("abc");
        m_memo->Clear();
        QCOMPARE(m_memo->Text(), ""s);
        QVERIFY(m_memo->IsEmpty());
        QCOMPARE(m_changes, 1);
    }

    void enterGivesCrLfAndEveryKeyRunsTheHandler() {
        QTest::keyClicks(m_memo.get(), QStringLiteral("ab"));
        QTest::keyClick(m_memo.get(), Qt::Key_Return);
        QTest::keyClick(m_memo.get(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(m_memo.get(), QStringLiteral("c"));
        QCOMPARE(m_memo->Text(), "ab\r\n\r\nc"s);
        QCOMPARE(m_changes, 5);
        QTest::keyClick(m_memo.get(), Qt::Key_Backspace);
        QCOMPARE(m_memo->Text(), "ab\r\n\r\n"s);
        QCOMPARE(m_changes, 6);
    }

    void typedCharactersOutsideTheCodePageBecomeQuestionMarks() {
        Type(m_memo.get(), QString::fromUtf8("Жж€中"));
        QCOMPARE(m_memo->Text(), "\xC6\xE6\x88?"s);
    }

    // Another code page converts nothing: the bytes, the caret, the selection and the undo step
    // stay, the same bytes show as other characters, and what is typed or pasted from then on
    // becomes bytes of the new code page.
    void anotherCodePageShowsTheSameBytesAnew() {
        Type(m_memo.get(), QStringLiteral("ab"));
        m_memo->SetText("\xF0\xD2\xC9\xD7\xC5\xD4");
        QTest::keyClick(m_memo.get(), Qt::Key_End);
        QTest::keyClick(m_memo.get(), Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(m_memo.get(), Qt::Key_Left, Qt::ShiftModifier);
        Type(m_memo.get(), QStringLiteral("xy")); // one edit, to undo after the change
        m_changes = 0;
        m_memo->SetCodePage(AnsiCodePage::Load("KOI8-R"));
        QCOMPARE(m_changes, 0);
        QCOMPARE(m_memo->Text(), "\xF0\xD2\xC9\xD7xy"s);
        QCOMPARE(ShownText(*m_memo), QStringLiteral("Привxy"));
        QVERIFY(m_memo->CanUndo());
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), "\xF0\xD2\xC9\xD7\xC5\xD4"s);
        QCOMPARE(ShownText(*m_memo), QStringLiteral("Привет"));

        m_memo->Clear();
        Type(m_memo.get(), QStringLiteral("Ёж"));
        QCOMPARE(m_memo->Text(), "\xB3\xD6"s);
        QApplication::clipboard()->setText(QStringLiteral("Я"));
        m_memo->PasteFromClipboard();
        QCOMPARE(m_memo->Text(), "\xB3\xD6\xF1"s);
        m_memo->SetCodePage(AnsiCodePage::Windows1251());
        QCOMPARE(ShownText(*m_memo), QStringLiteral("іЦс"));
    }

    // --codepage and VODUVI_CODEPAGE choose the active code page before the fields are made.
    void aNewFieldTakesTheActiveCodePage() {
        const AnsiCodePage before = AnsiCodePage::Active();
        AnsiCodePage::SetActive(AnsiCodePage::Load("CP866"));
        TMemo field(nullptr, QStringLiteral("Other"));
        AnsiCodePage::SetActive(before);
        Type(&field, QStringLiteral("Жж"));
        QCOMPARE(field.Text(), "\x86\xA6"s);
    }

    void everyByteComesBackThroughTheFieldUnderEveryListedCodePage_data() {
        QTest::addColumn<QString>("codePage");
        // In UTF-8 no two neighbours of this run make a sequence: every byte from 0x80 is a stand-in.
        for (const char* name : {"CP1251", "UTF-8", "KOI8-R", "CP866", "ISO-8859-5", "CP1252"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // Assigned and read back; and shown, copied and pasted back as characters (line breaks aside,
    // which the clipboard turns into LF and a paste into CR LF).
    void everyByteComesBackThroughTheFieldUnderEveryListedCodePage() {
        QFETCH(QString, codePage);
        m_memo->SetCodePage(AnsiCodePage::Load(codePage.toStdString()));
        std::string bytes;
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes.push_back(static_cast<char>(b));
        m_memo->SetText(bytes);
        QCOMPARE(m_memo->Text(), bytes);
        const QString shown = ShownText(*m_memo);
        QCOMPARE(shown.size(), static_cast<qsizetype>(bytes.size()));
        m_memo->Clear();
        QApplication::clipboard()->setText(shown);
        m_memo->PasteFromClipboard();
        QCOMPARE(m_memo->Text(), bytes);
    }

    void typingKeepsAssignedLoneBreaks() {
        m_memo->SetText("a\rb\nc");
        QTest::keyClick(m_memo.get(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(m_memo.get(), QStringLiteral("d"));
        QCOMPARE(m_memo->Text(), "a\rb\ncd"s);
    }

    void pasteTurnsBreaksIntoCrLfAndKeepsNul() {
        QApplication::clipboard()->setText(QString::fromUtf8("x\ny\rz\r\nЯ中\0tail", 17));
        m_memo->PasteFromClipboard();
        QCOMPARE(m_memo->Text(), "x\r\ny\r\nz\r\n\xDF?\0tail"s);
        QCOMPARE(m_changes, 1);
    }

    void copyGivesTheBytesAsPlainText() {
        m_memo->SetText("a\rb\r\nc");
        m_memo->SelectAll();
        QCOMPARE(m_memo->SelLength(), 5);
        m_memo->CopyToClipboard();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a\rb\nc"));
        QCOMPARE(m_changes, 1);
    }

    void selLengthCountsUtf8Characters() {
        m_memo->SetCodePage(AnsiCodePage::Load("UTF-8"));
        m_memo->SetText("\xD0\x9F\r\n\xF0\x9F\x98\x80\x80");
        m_memo->SelectAll();
        QCOMPARE(m_memo->SelLength(), 4);
    }

    void editOperationsRunTheHandlerOnce() {
        m_memo->SetText("abc");
        m_memo->SelectAll();
        m_memo->CutToClipboard();
        QCOMPARE(m_memo->Text(), ""s);
        QCOMPARE(m_changes, 2);
        QVERIFY(m_memo->CanUndo());
        m_memo->Undo();
        QCOMPARE(m_memo->Text(), "abc"s);
        QCOMPARE(m_changes, 3);
        m_memo->SelectAll();
        m_memo->ClearSelection();
        QCOMPARE(m_memo->Text(), ""s);
        QCOMPARE(m_changes, 4);
    }

    // A very long word (a Base64 text) is broken anywhere, or laying it out takes seconds.
    void longWordsAreBrokenAnywhere() {
        m_memo->SetText("short words " + std::string(3000, 'A'));
        QVERIFY(m_memo->WrapsAnywhere());
        m_memo->SetText("short words only");
        QVERIFY(!m_memo->WrapsAnywhere());
        QApplication::clipboard()->setText(QString(3000, u'B'));
        m_memo->PasteFromClipboard();
        QVERIFY(m_memo->WrapsAnywhere());
        m_memo->Clear();
        QVERIFY(!m_memo->WrapsAnywhere());
    }

    // What a handler throws during an edit that our code started reaches that code.
    void handlerErrorOfAnEditReachesTheCaller() {
        m_memo->SetText("abc");
        m_memo->OnChange = [](QObject*) { throw std::runtime_error("boom"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_memo->SetText("abd"));
        m_memo->SelectAll();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_memo->ClearSelection());
    }

    // A right click, the menu key and Shift+F10 open the menu attached to the field.
    void contextMenuRequestsOpenTheAttachedPopup() {
        TPopupMenu popup(nullptr, QStringLiteral("forRich1"));
        int opened = 0;
        popup.OnChange = [&](QObject*, TMenuItem*, bool) {
            ++opened;
            QTimer::singleShot(0, popup.Menu(), [&popup] { popup.Menu()->close(); });
        };
        m_memo->SetPopupMenu(&popup);
        QTest::keyClick(m_memo.get(), Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(opened, 1);
        auto* view = qobject_cast<QAbstractScrollArea*>(m_memo->focusProxy());
        QVERIFY(view);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), view->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view->viewport(), &click);
        QCOMPARE(opened, 2);
        m_memo->SetPopupMenu(nullptr);
    }

private:
    std::unique_ptr<TMemo> m_memo;
    int m_changes = 0;
};

QTEST_MAIN(MemoTest)
#include "MemoTest.moc"
