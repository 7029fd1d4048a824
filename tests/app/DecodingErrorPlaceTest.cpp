// SPDX-License-Identifier: MIT
// After a decoding error's report the upper field selects what is wrong in its text, and nothing
// else changes.
#include "support/MainWindowFixture.h"

#include "ui/services/WorkWhileAnswering.h"
#include "ui/textfield/AnsiTextView.h"

#include <QTest>

#include <string>

using namespace std::string_literals;

// Registers std::string with the meta-type system, so raw byte texts, CR and LF included, can be a
// data column and be read back by QFETCH.
Q_DECLARE_METATYPE(std::string)

class DecodingErrorPlaceTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture and shown main window for every row; CountChanges ties the lower field to
    // m_lowerChanges, which ExpectSelected requires to stay 0.
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        QVERIFY(MainWindowFixture::ShowMainWindow());
        MainWindowFixture::CountChanges(Form1->FieldTWO, m_lowerChanges);
    }
    void cleanup() { m_windows.reset(); }

    // Offsets are byte positions in the text: in "YWJj!!!!" the first ! is at 4; in "YWJjY Q\r\n"
    // the unfinished group "Y Q" covers 4 to 6, without the CR LF; 300 six-byte lines make 1800
    // bytes, so "YW!j" after them puts ! at 1802; in the UUE rows the lowercase c is at 11, and
    // after a lone CR the second line's first byte a is at 6; in the XXE row the space is at 9.
    void theUpperFieldSelectsThePlace_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<std::string>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        const QString invalid = QStringLiteral("Invalid character in DecodeToStream.");
        const QString uneven = QStringLiteral("Uneven size in DecodeToStream.");
        std::string manyLines;
        for (int i = 0; i < 300; ++i)
            manyLines += "YWJj\r\n";
        QTest::newRow("Base64, a stray character") << "RadioButton5"
                                                   << "YWJj!!!!"s << invalid << 4 << 1;
        QTest::newRow("Base64, an incomplete group at the end") << "RadioButton5"
                                                                << "YWJjY Q\r\n"s << uneven << 4 << 3;
        QTest::newRow("Base64, on line 301") << "RadioButton5" << manyLines + "YW!j" << invalid << 1802 << 1;
        QTest::newRow("Base64, on line 2 of 301") << "RadioButton5"
                                                  << "YWJj\r\nY!Jj\r\n" + manyLines << invalid << 7 << 1;
        // Big enough to be decoded beside the window's thread: the error comes back from there.
        std::string bigText;
        // Whole 1800-byte blocks keep the text made of complete lines, so the stray ! lands at the
        // text's size plus 2.
        while (bigText.size() < kWorkBesideFrom)
            bigText += manyLines;
        QTest::newRow("Base64, a big text")
            << "RadioButton5" << bigText + "YW!j" << invalid << static_cast<int>(bigText.size()) + 2 << 1;
        QTest::newRow("UUE, a data character") << "RadioButton6"
                                               << "#86)C\r\n#86)c"s << invalid << 11 << 1;
        QTest::newRow("UUE, a length character") << "RadioButton6"
                                                 << "#86)C\ra86)C"s << invalid << 6 << 1;
        QTest::newRow("XXE, a space") << "RadioButton7"
                                      << "1MK7X\n1MK 7"s << invalid << 9 << 1;
    }

    void theUpperFieldSelectsThePlace() {
        QFETCH(QString, method);
        QFETCH(std::string, text);
        QFETCH(QString, message);
        QFETCH(int, start);
        QFETCH(int, length);
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.findChild<TRadioButton*>(method));
        // A known lower text lets ExpectSelected tell whether the failed decoding wrote to it; the
        // counter is reset after this, so it counts only what the click causes.
        f.FieldTWO->SetText("before");
        f.FieldONE->SetText(text);
        m_lowerChanges = 0;
        ExpectReport(message);
        QTest::mouseClick(f.But, Qt::LeftButton);
        ExpectSelected(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        QCOMPARE(f.FieldONE->Text(), text);
    }

    // Space on the focused Process button presses it, as a click does.
    void theKeyboardsPressSelectsThePlaceToo() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton5);
        f.FieldTWO->SetText("before");
        f.FieldONE->SetText("YWJjYQ");
        m_lowerChanges = 0;
        // The button needs the focus for the Space key to reach it.
        f.But->setFocus();
        ExpectReport(QStringLiteral("Uneven size in DecodeToStream."));
        QTest::keyClick(f.But, Qt::Key_Space);
        // YWJjYQ holds one full group of four; the two bytes left over, YQ, are the uneven part
        // starting at 4.
        ExpectSelected(4, 2);
    }

    // Typing replaces the selected place, as in any text field.
    void typingReplacesTheSelectedPlace() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton5);
        f.FieldONE->SetText("YWJj!!!!");
        ExpectReport(QStringLiteral("Invalid character in DecodeToStream."));
        QTest::mouseClick(f.But, Qt::LeftButton);
        // Only the first ! was selected, so typing Y replaces that one byte: YWJj, then Y, then
        // the remaining !!!.
        QTest::keyClicks(f.FieldONE, QStringLiteral("Y"));
        QCOMPARE(f.FieldONE->Text(), "YWJjY!!!"s);
    }

private:
    // Queues, for the fixture's prompt fake, the error box the decoding must show: the message,
    // the title Voduvi, an error icon and an OK button.
    void ExpectReport(const QString& message) {
        m_windows->prompts().ExpectMessage({message, QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok});
    }

    // The place is selected with the caret at its start, on screen and with the focus; the lower
    // field and the output-ready flag are as the error left them.
    void ExpectSelected(std::size_t start, std::size_t length) {
        TForm1& f = *Form1;
        // Zero pending prompts shows the queued report was used.
        QCOMPARE(m_windows->prompts().Pending(), 0);
        auto* view = f.FieldONE->findChild<AnsiTextView*>();
        QVERIFY(view);
        QCOMPARE(view->selectionStart(), start);
        QCOMPARE(view->selectionEnd(), start + length);
        QCOMPARE(view->cursorPosition(), start);
        // Visibility: the start's line is not above the first visible line, and its character's
        // bottom lies inside the viewport.
        const std::size_t line = view->layout().lineOf(start);
        QVERIFY(line >= view->firstVisibleLine());
        QVERIFY(view->characterRect(start).bottom() <= view->viewport()->height());
        QCOMPARE(f.focusWidget(), view);
        QCOMPARE(f.FieldTWO->Text(), "before"s);
        QCOMPARE(m_lowerChanges, 0);
        QVERIFY(f.RB->Checked());
    }

    std::unique_ptr<MainWindowFixture> m_windows;
    int m_lowerChanges = 0;
};

QTEST_MAIN(DecodingErrorPlaceTest)
#include "DecodingErrorPlaceTest.moc"
