// SPDX-License-Identifier: MIT
#include "support/MainWindowFixture.h"

#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using namespace std::string_literals;

// Registers std::string with Qt's meta-type system so that data columns can hold raw byte strings
// and QFETCH can read them back.
Q_DECLARE_METATYPE(std::string)

namespace {

using Convert = std::function<std::string(const std::string&)>;

// Builds a fresh coder with a null owner on each call and encodes with it directly, so the
// expected value comes from the codec library rather than from the window under test.
template <typename Coder> Convert Encoding() {
    return [](const std::string& text) { return Coder(nullptr).EncodeText(text); };
}

// Mirrors Encoding for decoders; decoding rows feed it text that Encoding already produced, so
// each decoding check is a round trip.
template <typename Coder> Convert Decoding() {
    return [](const std::string& text) { return Coder(nullptr).DecodeText(text); };
}

// Besides the high bytes, it carries CR LF, an '=', a tab and a trailing space, which
// quoted-printable must escape, so one sample exercises all four methods.
const std::string kSample = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\r\n= tab\tend "s; // "Привет, мир!" in Windows-1251

} // namespace

// Registers the converter type so that processGivesTheCodecsResult_data can store a function per
// row.
Q_DECLARE_METATYPE(Convert)

// The main window as created, its method selection and the Process action.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a newly built, shown main window, so no state leaks from the test before.
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        QVERIFY(MainWindowFixture::ShowMainWindow());
        // Every change of the lower field bumps m_lowerChanges; tests that set FieldTWO themselves
        // reset the counter before the action they measure.
        MainWindowFixture::CountChanges(Form1->FieldTWO, m_lowerChanges);
    }
    // Destroying the fixture tears down the windows that init created.
    void cleanup() { m_windows.reset(); }

    // MethodCode starts at 1 even though no radio button is checked, and both mode items start
    // unchecked.
    void createdState() {
        TForm1& f = *Form1;
        QCOMPARE(f.Caption(), QStringLiteral("Voduvi"));
        QCOMPARE(f.Client()->size(), QSize(455, 245));
        QCOMPARE(MethodCode, 1);
        QVERIFY(f.FieldONE->IsEmpty() && f.FieldTWO->IsEmpty());
        for (QWidget* off : std::initializer_list<QWidget*>{f.But, f.ToolButton3, f.ToolButton4})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        QVERIFY(!f.N6->Enabled() && !f.N3->Enabled());
        // RB is a hidden flag; tests read and set it only through Checked and SetChecked.
        QVERIFY(!f.RB->Checked() && !f.RB->isVisible());
        QVERIFY(!f.Coder->Checked() && !f.DeCoder->Checked());
        QVERIFY(f.Label1->Caption().isEmpty() && f.But->Caption().isEmpty());
        for (TRadioButton* radio : f.findChildren<TRadioButton*>())
            QVERIFY(radio->isEnabled() && !radio->Checked());
        QVERIFY(f.ToolBar1->isVisible());
        QCOMPARE(f.Timer1->Interval(), 1000);
        QVERIFY(f.Timer1->Enabled());
    }

    void controlsSitWhereTheyShould_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        // The object name doubles as the row tag, and the caption defaults to empty for widgets
        // whose text is not compared.
        const auto row = [](const char* name, QRect geometry, const char* caption = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << geometry << QString::fromUtf8(caption);
        };
        row("ToolBar1", {0, 0, 455, 25});
        row("FieldONE", {6, 39, 330, 98});
        row("FieldTWO", {6, 141, 330, 98});
        // Radio button geometry is relative to the enclosing group box, so both groups repeat the
        // same x and y values.
        row("GroupBox3", {343, 33, 106, 87}, "Шифрование");
        row("GroupBox4", {343, 121, 106, 87}, "Дешифрование");
        row("RB", {16, 112, 41, 17}, "RB");
        row("But", {343, 215, 106, 23});
        row("RadioButton1", {8, 16, 96, 17}, "1 способ");
        row("RadioButton2", {8, 32, 96, 17}, "2 способ");
        // Object names and captions cross over here: RadioButton4 sits third and reads "3 способ",
        // RadioButton3 sits fourth and reads "4 способ".
        row("RadioButton4", {8, 48, 89, 17}, "3 способ");
        row("RadioButton3", {8, 64, 73, 17}, "4 способ");
        row("RadioButton5", {8, 16, 81, 17}, "1 способ");
        row("RadioButton6", {8, 32, 81, 17}, "2 способ");
        row("RadioButton8", {8, 48, 89, 17}, "3 способ");
        row("RadioButton7", {8, 64, 73, 17}, "4 способ");
    }
    void controlsSitWhereTheyShould() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        auto* widget = Form1->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        // Only group boxes and buttons have their text compared; the toolbar and the fields check
        // geometry alone.
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            QCOMPARE(box->title(), caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), caption);
    }

    void toolbarButtons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("hint");
        const auto row = [](const char* name, int left, int width, const char* hint) {
            QTest::newRow(name) << QString::fromLatin1(name) << left << width << QString::fromUtf8(hint);
        };
        // Separators are 8 wide, plain buttons 23 and drop-down buttons 36; each left is the
        // previous left plus its width, e.g. ToolButton6 at 85 = 77 + 8.
        row("ToolButton1", 0, 8, "");
        row("ToolButton2", 8, 23, "Открыть (Ctrl+O)");
        row("ToolButton3", 31, 23, "");
        row("ToolButton4", 54, 23, "");
        row("ToolButton5", 77, 8, "");
        row("ToolButton6", 85, 36, "Верхнее поле");
        row("ToolButton7", 121, 36, "Нижнее поле");
        row("ToolButton8", 157, 8, "");
        row("ToolButton12", 165, 36, "Режим работы");
        row("ToolButton13", 201, 8, "");
        row("ToolButton9", 209, 23, "О программе...");
        row("ToolButton10", 232, 8, "");
        row("ToolButton11", 240, 23, "Выход (Alt+F4)");
    }
    void toolbarButtons() {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(QString, hint);
        auto* button = Form1->ToolBar1->findChild<TToolButton*>(name);
        QVERIFY(button);
        // Offsets are taken from ToolButton1 so that any toolbar margin cancels out.
        const int firstLeft = Form1->ToolButton1->x();
        QCOMPARE(button->x() - firstLeft, left);
        QCOMPARE(button->width(), width);
        QCOMPARE(button->Hint(), hint);
    }

    void menusAndFonts() {
        TForm1& f = *Form1;
        QCOMPARE(f.N2->Action()->text(), QStringLiteral("Открыть\tCtrl+O"));
        QVERIFY(f.N2->Action()->font().bold());
        QCOMPARE(f.N6->Action()->text(), QStringLiteral("Сохранить исходный текст\tCtrl+I"));
        QCOMPARE(f.N3->Action()->text(), QStringLiteral("Сохранить закодированный текст\tCtrl+S"));
        QCOMPARE(f.N17->Action()->text(), QStringLiteral("Выделить все\tCtrl+A"));
        QCOMPARE(f.N24->Caption(), QStringLiteral("Очистить все"));
        // forRich1 must hold nine items, separators included; N28 is one of them.
        QCOMPARE(f.forRich1->Items().size(), 9u);
        QCOMPARE(f.N28->IsSeparator(), true);
        QVERIFY(!f.N2->Action()->icon().isNull());
        // Only two top-level menus sit on the menu bar.
        QCOMPARE(f.MainMenu1->MenuBar()->actions().size(), 2);
        QCOMPARE(f.font().pixelSize(), 11);
        QVERIFY(f.But->font().bold() && f.GroupBox3->font().bold() && f.Label1->font().bold());
        QVERIFY(!f.RadioButton1->font().bold());
        QCOMPARE(f.FieldONE->font().pixelSize(), 11);
        QCOMPARE(f.SaveDialog2->Title(), QStringLiteral("Сохранить зашифрованный текст"));
        QCOMPARE(f.OpenDialog1->Filter(), QStringLiteral("Текстовые файлы (*.txt)|*.txt"));
        QCOMPARE(f.SaveDialog1->Filter(), QStringLiteral("Текстовые файлы (*.txt)|*.txt"));
        QCOMPARE(f.SaveDialog2->Filter(), QStringLiteral("Зашифрованные файлы (*.vuz)|*.vuz"));
    }

    void tabOrder() {
        TForm1& f = *Form1;
        // The save buttons are disabled while the fields are empty, and Tab passes them by.
        QWidget* const order[] = {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5,
                                  f.RadioButton6, f.RadioButton7, f.RadioButton8, f.ToolButton2,  f.ToolButton6,
                                  f.ToolButton7,  f.ToolButton12, f.ToolButton9,  f.ToolButton11, f.FieldTWO,
                                  f.FieldONE,     f.But,          f.RadioButton1};
        // But is enabled by hand so it joins the tab chain; ToolButton3 and ToolButton4 stay
        // disabled and must be skipped.
        f.But->setEnabled(true);
        f.RadioButton1->setFocus();
        // The loop starts at 1 because focus is already on order[0]; the final RadioButton1 entry
        // checks that Tab wraps around.
        for (std::size_t i = 1; i < std::size(order); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Widgets with a focus proxy hand focus to it, so the proxy is what must end up
            // focused.
            QCOMPARE(QApplication::focusWidget(), order[i]->focusProxy() ? order[i]->focusProxy() : order[i]);
        }
    }

    // "Has text" means "not empty": a leading space or line break, "+" or "0" is text.
    void typingIntoTheUpperFieldEnablesProcess() {
        TForm1& f = *Form1;
        f.FieldONE->setFocus();
        QTest::keyClick(f.FieldONE, Qt::Key_Space);
        QVERIFY(f.But->isEnabled() && f.ToolButton3->isEnabled());
        // The flag is set first so the next step can show that emptying the field clears it.
        f.RB->SetChecked(true);
        QTest::keyClick(f.FieldONE, Qt::Key_Backspace);
        QVERIFY(!f.But->isEnabled() && !f.ToolButton3->isEnabled());
        QVERIFY(!f.RB->Checked());
        // A lone "0" counts as text, so Process is enabled again.
        QTest::keyClicks(f.FieldONE, QStringLiteral("0"));
        QVERIFY(f.But->isEnabled());
    }

    // Encoding rows use codes 1–4 and decoding rows 11–14; RadioButton3 maps to code 3 even though
    // it is captioned "4 способ".
    void processGivesTheCodecsResult_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("code");
        QTest::addColumn<std::string>("input");
        QTest::addColumn<Convert>("convert");
        QTest::newRow("1 Base64") << "RadioButton1" << 1 << kSample << Encoding<TIdEncoderMIME>();
        QTest::newRow("2 UUE") << "RadioButton2" << 2 << kSample << Encoding<TIdEncoderUUE>();
        QTest::newRow("3 XXE") << "RadioButton3" << 3 << kSample << Encoding<TIdEncoderXXE>();
        QTest::newRow("4 QP") << "RadioButton4" << 4 << kSample << Encoding<TIdEncoderQuotedPrintable>();
        QTest::newRow("11 Base64") << "RadioButton5" << 11 << Encoding<TIdEncoderMIME>()(kSample)
                                   << Decoding<TIdDecoderMIME>();
        QTest::newRow("12 UUE") << "RadioButton6" << 12 << Encoding<TIdEncoderUUE>()(kSample)
                                << Decoding<TIdDecoderUUE>();
        QTest::newRow("13 XXE") << "RadioButton7" << 13 << Encoding<TIdEncoderXXE>()(kSample)
                                << Decoding<TIdDecoderXXE>();
        QTest::newRow("14 QP") << "RadioButton8" << 14 << Encoding<TIdEncoderQuotedPrintable>()(kSample)
                               << Decoding<TIdDecoderQuotedPrintable>();
    }
    void processGivesTheCodecsResult() {
        QFETCH(QString, radio);
        QFETCH(int, code);
        QFETCH(std::string, input);
        QFETCH(Convert, convert);
        TForm1& f = *Form1;
        auto* button = f.findChild<TRadioButton*>(radio);
        MainWindowFixture::ClickMethod(button);
        QCOMPARE(MethodCode, code);
        // Codes below 10 are the encryption group, which decides the Process caption.
        QCOMPARE(f.But->Caption(), code < 10 ? QStringLiteral("Шифровать") : QStringLiteral("Дешифровать"));
        f.FieldONE->SetText(input);
        QTest::mouseClick(f.But, Qt::LeftButton);
        const std::string expected = convert(input);
        QCOMPARE(f.FieldTWO->Text(), expected);
        // Both the flag and the lower save button follow whether the result is non-empty, so an
        // empty codec output leaves them off.
        QCOMPARE(f.RB->Checked(), !expected.empty());
        QCOMPARE(f.ToolButton4->isEnabled(), !expected.empty());
    }

    void theBase64OfAKnownText() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton1);
        QTest::keyClicks(f.FieldONE, QStringLiteral("Hello"));
        QTest::mouseClick(f.But, Qt::LeftButton);
        QCOMPARE(f.FieldTWO->Text(), "SGVsbG8="s);
    }

    void upperFieldIsPassedWithCrLf() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton1);
        QTest::keyClicks(f.FieldONE, QStringLiteral("a"));
        // Return puts a line break in the field, and the window hands it to the encoder as CR LF.
        QTest::keyClick(f.FieldONE, Qt::Key_Return);
        QTest::keyClicks(f.FieldONE, QStringLiteral("b"));
        QTest::mouseClick(f.But, Qt::LeftButton);
        QCOMPARE(f.FieldTWO->Text(), "YQ0KYg=="s); // "a", CR LF, "b"
    }

    // An invalid Base64 character makes the decoder throw; the window must show the error and
    // leave the lower field alone.
    void decodingErrorIsReportedAndChangesNothingElse() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton5);
        f.FieldTWO->SetText("before");
        f.FieldONE->SetText("YWJj!!!!");
        // The counter is reset because SetText("before") already counted as a change.
        m_lowerChanges = 0;
        m_windows->prompts().ExpectMessage({QStringLiteral("Invalid character in DecodeToStream."),
                                            QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok});
        QTest::mouseClick(f.But, Qt::LeftButton);
        // Zero pending prompts means the expected message box was actually shown and answered.
        QCOMPARE(m_windows->prompts().Pending(), 0);
        QCOMPARE(f.FieldTWO->Text(), "before"s);
        QCOMPARE(m_lowerChanges, 0);
        // The flag is still set although decoding failed.
        QVERIFY(f.RB->Checked());
        QCOMPARE(f.FieldONE->Text(), "YWJj!!!!"s);
    }

    // The second press gives the same "YWJj", so the window must compare before assigning; the
    // counter stays at 1.
    void pressingProcessTwiceDoesNotReassign() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton1);
        f.FieldONE->SetText("abc");
        QTest::mouseClick(f.But, Qt::LeftButton);
        QTest::mouseClick(f.But, Qt::LeftButton);
        QCOMPARE(f.FieldTWO->Text(), "YWJj"s);
        QCOMPARE(m_lowerChanges, 1);
    }

    // A decoded NUL is a byte like any other: the whole result shows, and a second press finds it
    // equal and assigns nothing.
    void resultWithNulIsKeptWhole_data() {
        QTest::addColumn<std::string>("encoded");
        QTest::addColumn<std::string>("decoded");
        // The "s" suffix makes a std::string of full length; a plain literal would stop at the
        // first NUL.
        QTest::newRow("NUL first") << "AGFiYw=="s
                                   << "\0abc"s;
        QTest::newRow("NUL inside") << "YWIAY2Q="s
                                    << "ab\0cd"s;
        QTest::newRow("NUL last") << "YWIA"s
                                  << "ab\0"s;
        QTest::newRow("only NULs") << "AAAA"s
                                   << "\0\0\0"s;
    }
    void resultWithNulIsKeptWhole() {
        QFETCH(std::string, encoded);
        QFETCH(std::string, decoded);
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton5);
        f.FieldONE->SetText(encoded);
        QTest::mouseClick(f.But, Qt::LeftButton);
        QTest::mouseClick(f.But, Qt::LeftButton);
        QCOMPARE(f.FieldTWO->Text(), decoded);
        // One change after two presses shows that the comparison covered the bytes after the NUL.
        QCOMPARE(m_lowerChanges, 1);
        QVERIFY(f.RB->Checked());
        QVERIFY(f.ToolButton4->isEnabled());
    }

    // Code 7 matches none of the codecs listed here, so Process only sets the flag and writes
    // nothing.
    void anUnknownMethodCodeOnlyChecksTheFlag() {
        TForm1& f = *Form1;
        f.FieldONE->SetText("abc");
        MethodCode = 7;
        QTest::mouseClick(f.But, Qt::LeftButton);
        QVERIFY(f.RB->Checked());
        QVERIFY(f.FieldTWO->IsEmpty());
    }

    // The buttons read "1 способ" to "4 способ" from top to bottom; the third selects
    // quoted-printable and the fourth XXE.
    void captionsThreeAndFourSelectQuotedPrintableAndXxe_data() {
        // Caption "3 способ" gives code 4 (quoted-printable) and "4 способ" gives 3 (XXE); the
        // decoding group adds 10.
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("code");
        QTest::newRow("encode 3") << "GroupBox3" << QStringLiteral("3 способ") << 4;
        QTest::newRow("encode 4") << "GroupBox3" << QStringLiteral("4 способ") << 3;
        QTest::newRow("decode 3") << "GroupBox4" << QStringLiteral("3 способ") << 14;
        QTest::newRow("decode 4") << "GroupBox4" << QStringLiteral("4 способ") << 13;
    }
    void captionsThreeAndFourSelectQuotedPrintableAndXxe() {
        QFETCH(QString, group);
        QFETCH(QString, caption);
        QFETCH(int, code);
        auto* box = Form1->findChild<TGroupBox*>(group);
        TRadioButton* target = nullptr;
        // Buttons are found by caption, not object name, because names and captions cross over for
        // the third and fourth buttons.
        for (TRadioButton* radio : box->findChildren<TRadioButton*>())
            if (radio->Caption() == caption)
                target = radio;
        QVERIFY(target);
        MainWindowFixture::ClickMethod(target);
        QCOMPARE(MethodCode, code);
    }

    // A button in one group unchecks the other group's button, so exactly one method stays checked
    // across both groups.
    void aRadioButtonUnchecksTheOtherGroup() {
        TForm1& f = *Form1;
        MainWindowFixture::ClickMethod(f.RadioButton2);
        MainWindowFixture::ClickMethod(f.RadioButton8);
        QVERIFY(!f.RadioButton2->Checked());
        QCOMPARE(MethodCode, 14);
        QCOMPARE(f.But->Caption(), QStringLiteral("Дешифровать"));
        int checked = 0;
        for (TRadioButton* radio : f.findChildren<TRadioButton*>())
            checked += radio->Checked();
        QCOMPARE(checked, 1);
    }

    // SetText alone leaves the save commands stale; they are re-evaluated only when MainMenu1
    // reports a change, which Loaded triggers.
    void mainMenuFollowsTheFieldsWhenItReports() {
        TForm1& f = *Form1;
        f.FieldONE->SetText(" ");
        QVERIFY(!f.N6->Enabled());
        f.MainMenu1->Loaded();
        // N6 follows the upper field, which now holds a space; N3 follows the still empty lower
        // field.
        QVERIFY(f.N6->Enabled() && !f.N3->Enabled());
    }

    void exitClosesTheWindow() {
        TForm1& f = *Form1;
        // The exit button hides the window, which the visibility check confirms.
        QTest::mouseClick(f.ToolButton11, Qt::LeftButton);
        QVERIFY(!f.isVisible());
    }

private:
    std::unique_ptr<MainWindowFixture> m_windows;
    // Change count of FieldTWO since init or since the last reset in a test.
    int m_lowerChanges = 0;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
