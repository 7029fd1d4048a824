// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit4.h"

#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderXXE.h"
#include "support/MainWindowFixture.h"
#include "ui/controls/Memo.h"
#include "ui/controls/StdCtrls.h"
#include "ui/parts/Bevel.h"
#include "ui/parts/CaptionStrip.h"
#include "ui/parts/CaptionedFrame.h"
#include "ui/textfield/AnsiTextView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

using namespace std::string_literals;

// Lets std::string be a QTest data column and a QFETCH type, which the data-driven tests below
// need for byte strings.
Q_DECLARE_METATYPE(std::string)

namespace {

// Collects a combo box's item texts in list order, so a whole list can be compared at once, order
// included.
QStringList ItemTexts(const TComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The text a field shows, as it gives it to the clipboard.
QString ShownText(TMemo* field) {
    // Selecting all and copying hands the clipboard the text as the field shows it in the active
    // code page, not its stored bytes; it replaces the field's selection and the clipboard's
    // contents.
    field->SelectAll();
    field->CopyToClipboard();
    return QApplication::clipboard()->text();
}

// Tops of the main window's controls that follow the toolbar, and its client height.
QList<int> MainWindowLayout() {
    // The order here matches the shown and hidden lists in the tool bar test: five control tops,
    // the button's top, then the client height.
    return {Form1->Label1->y(),    Form1->FieldONE->y(), Form1->FieldTWO->y(),     Form1->GroupBox3->y(),
            Form1->GroupBox4->y(), Form1->But->y(),      Form1->Client()->height()};
}

} // namespace

class Unit4Test : public QObject {
    Q_OBJECT

private slots:
    // A fresh main window fixture and dialog for each test, so no check box, list choice or field
    // text carries over between tests.
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        m_form = std::make_unique<Tsetting>();
    }

    void cleanup() {
        m_form.reset();
        m_windows.reset();
        // Tests change the active code page, by SetActive or by choosing in the list, and a new
        // dialog chooses whatever page is active; going back to Windows-1251 gives the next test
        // the default choice.
        AnsiCodePage::SetActive(AnsiCodePage::Windows1251());
    }

    void controlsAndTextsAsDesigned() {
        QCOMPARE(m_form->Caption(), QStringLiteral("Настройки"));
        QCOMPARE(m_form->Frame->caption()->text(), QStringLiteral("Настройки"));
        QCOMPARE(m_form->Client()->size(), QSize(264, 152));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!m_form->windowFlags().testFlag(Qt::WindowCloseButtonHint));

        QCOMPARE(m_form->ToolBarset->text(), QStringLiteral("Показывать панель упраления"));
        QCOMPARE(m_form->Fieldset->text(), QStringLiteral("Очистка полей при переходе в другой режим"));
        QVERIFY(m_form->ToolBarset->Checked());
        QVERIFY(!m_form->Fieldset->Checked());
        QCOMPARE(m_form->Headerset->text(), QStringLiteral("Раскрывать заголовки писем (=?…?=)"));
        QVERIFY(!m_form->Headerset->Checked());
        // Each check box's expected top and the width it was designed with; the mail headers' box
        // sits at 92, one 24-pixel row below the Base64 row at 68.
        struct Place {
            const TCheckBox* box;
            int top;
            int designedWidth;
        };
        // The mail headers' check box comes below the two lists.
        for (const Place& place :
             {Place{m_form->ToolBarset, 8, 185}, Place{m_form->Fieldset, 24, 249}, Place{m_form->Headerset, 92, 249}}) {
            QCOMPARE(place.box->pos(), QPoint(8, place.top));
            QCOMPARE(place.box->height(), 17);
            QVERIFY(place.box->width() >= place.designedWidth);
            // The width must reach the size hint, so a long caption is not cut off.
            QVERIFY2(place.box->width() >= place.box->sizeHint().width(), "the caption is readable whole");
            // geometry().right() is inclusive, so below 264 keeps each box inside the 264-pixel
            // client width.
            QVERIFY(place.box->geometry().right() < 264);
        }
        // The code page and Base64 rows come below the check boxes; the bevel and the button keep
        // their places below them, 24 pixels lower for each row.
        struct Row {
            const TLabel* label;
            const TComboBox* box;
            QString caption;
            int top;
        };
        // The rows are 24 pixels apart (44 and 68); the bevel at 116 and the button at 124 follow
        // the check box at 92 by the same step.
        for (const Row& row : {Row{m_form->CodePageLabel, m_form->CodePageBox, "Кодировка текста:", 44},
                               Row{m_form->Base64Label, m_form->Base64Box, "Base64:", 68}}) {
            QCOMPARE(row.label->text(), row.caption);
            // The label is each box's buddy; the tab test reads each box's accessible name, which
            // matches its label's text.
            QCOMPARE(row.label->buddy(), row.box);
            QVERIFY(row.label->geometry().right() < row.box->x());
            QVERIFY(row.label->width() >= row.label->sizeHint().width());
            QCOMPARE(row.box->geometry(), QRect(112, row.top, 145, 21));
            QVERIFY(!row.box->isEditable());
        }
        QCOMPARE(m_form->Bevel1->geometry(), QRect(8, 116, 249, 2));
        QCOMPARE(m_form->BitBtn1->text(), QStringLiteral("Закрыть"));
        QCOMPARE(m_form->BitBtn1->geometry(), QRect(184, 124, 74, 22));
    }

    // Windows-1251 comes first and is chosen because cleanup leaves it active, and the dialog
    // chooses the active page.
    void codePagesToChooseFromWithWindows1251Chosen() {
        QCOMPARE(ItemTexts(m_form->CodePageBox),
                 (QStringList{"Windows-1251", "UTF-8", "KOI8-R", "CP866", "ISO-8859-5", "Windows-1252"}));
        QCOMPARE(m_form->CodePageBox->currentText(), QStringLiteral("Windows-1251"));
        QVERIFY(!m_form->CodePageBox->isEditable());
    }

    // --codepage or VODUVI_CODEPAGE chose the code page before the dialog was made.
    void theCodePageOfTheStartIsChosenAndListedWhenItIsAnother() {
        // KOI8-R is already in the list, so the list stays at its six items with it chosen; CP932
        // is not, so a seventh item is added for it and chosen.
        AnsiCodePage::SetActive(AnsiCodePage::Load("koi8-r"));
        Tsetting koi8;
        QCOMPARE(ItemTexts(koi8.CodePageBox).size(), 6);
        QCOMPARE(koi8.CodePageBox->currentText(), QStringLiteral("KOI8-R"));
        AnsiCodePage::SetActive(AnsiCodePage::Load("CP932"));
        Tsetting japanese;
        QCOMPARE(ItemTexts(japanese.CodePageBox).size(), 7);
        QCOMPARE(japanese.CodePageBox->currentText(), QStringLiteral("CP932"));
    }

    // Choosing converts nothing: the fields keep their bytes and show them anew, and from then on
    // take typed text in the chosen code page.
    void choosingACodePageByKeyboardShowsBothFieldsAnew() {
        // The same bytes are shown two ways: under the default Windows-1251 they give the text
        // expected at 142, under UTF-8 the text expected at 150.
        const std::string utf8Privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
        const std::string koi8Kod = "\xEB\xCF\xC4"; // "Код"
        Form1->FieldONE->SetText(utf8Privet);
        Form1->FieldTWO->SetText(koi8Kod);
        QCOMPARE(ShownText(Form1->FieldONE), QStringLiteral("РџСЂРёРІРµС‚"));
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->CodePageBox->setFocus(Qt::TabFocusReason);
        // From Windows-1251, the first item, one Down reaches UTF-8, the second; the choice takes
        // effect at once, with no button pressed.
        QTest::keyClick(m_form->CodePageBox, Qt::Key_Down); // a closed list steps to the next item
        QCOMPARE(m_form->CodePageBox->currentText(), QStringLiteral("UTF-8"));
        QCOMPARE(AnsiCodePage::Active().Name(), std::string("UTF-8"));
        // The stored bytes stay as they were; only the way they are shown changes.
        QCOMPARE(Form1->FieldONE->Text(), utf8Privet);
        QCOMPARE(ShownText(Form1->FieldONE), QStringLiteral("Привет"));

        // The next Down reaches KOI8-R, the third item, under which the lower field's three bytes
        // show as "Код".
        QTest::keyClick(m_form->CodePageBox, Qt::Key_Down);
        QCOMPARE(m_form->CodePageBox->currentText(), QStringLiteral("KOI8-R"));
        QCOMPARE(ShownText(Form1->FieldTWO), QStringLiteral("Код"));
        QCOMPARE(Form1->FieldTWO->Text(), koi8Kod);

        // Two Ups go back from KOI8-R to Windows-1251; its Name() is "CP1251", not the list's
        // text.
        QTest::keyClick(m_form->CodePageBox, Qt::Key_Up);
        QTest::keyClick(m_form->CodePageBox, Qt::Key_Up);
        QCOMPARE(ShownText(Form1->FieldONE), QStringLiteral("РџСЂРёРІРµС‚"));
        QCOMPARE(Form1->FieldONE->Text(), utf8Privet);
        QCOMPARE(AnsiCodePage::Active().Name(), std::string("CP1251"));
    }

    // The main window's quoted-printable decoder was made at its start; it decodes in the code
    // page chosen since. The run started in CP932, where "=" after 0x81 is part of a character.
    void quotedPrintableDecodingFollowsTheChoice() {
        // The dialog is made while CP932 is active, so its list holds seven items with CP932
        // chosen.
        AnsiCodePage::SetActive(AnsiCodePage::Load("CP932"));
        Tsetting japanese;
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        MainWindowFixture::ClickMethod(Form1->RadioButton8);
        const auto process = [] {
            Form1->FieldONE->SetText("\x81=41");
            Form1->FieldTWO->Clear();
            QTest::mouseClick(Form1->But, Qt::LeftButton);
            return Form1->FieldTWO->Text();
        };
        // Under CP932 the byte 0x81 takes the following "=" as its second byte, so "=41" is not an
        // escape and the text comes out as it went in.
        QCOMPARE(process(), std::string("\x81=41"));
        japanese.CodePageBox->setFocus(Qt::TabFocusReason);
        // Home jumps a closed list to its first item, Windows-1251, a single-byte page.
        QTest::keyClick(japanese.CodePageBox, Qt::Key_Home);
        QCOMPARE(japanese.CodePageBox->currentText(), QStringLiteral("Windows-1251"));
        // The literal is split in two because "\x81A" would be read as one hex escape taking in
        // the A; now "=41" decodes to "A".
        QCOMPARE(process(), std::string("\x81"
                                        "A"));
    }

    // The mail headers' check box is placed below the lists but comes after them in tab order,
    // between Base64Box and the Close button.
    void tabReachesTheListsBetweenTheCheckBoxesAndTheButton() {
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->Fieldset->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_form->Fieldset, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->CodePageBox);
        QTest::keyClick(m_form->CodePageBox, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->Base64Box);
        QTest::keyClick(m_form->Base64Box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->Headerset);
        QTest::keyClick(m_form->Headerset, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->BitBtn1);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_form->CodePageBox)->text(QAccessible::Name),
                 QStringLiteral("Кодировка текста:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(m_form->Base64Box)->text(QAccessible::Name),
                 QStringLiteral("Base64:"));
    }

    // Five variants with the first chosen; choosing the Url variant selects the fourth item, the
    // one without padding.
    void base64VariantsWithTheDescribedOneChosen() {
        QCOMPARE(ItemTexts(m_form->Base64Box),
                 (QStringList{"MIME (+/), одной строкой", "MIME (+/), строки по 76", "PEM (+/), строки по 64",
                              "URL (-_), без «=»", "URL (-_), с «=»"}));
        QCOMPARE(m_form->Base64Box->currentIndex(), 0);
        QCOMPARE(m_form->ChosenBase64(), TBase64Variant::Mime);
        m_form->ChooseBase64(TBase64Variant::Url);
        QCOMPARE(m_form->Base64Box->currentText(), QStringLiteral("URL (-_), без «=»"));
    }

    // "1 способ" codes in the variant chosen by keyboard, in both directions; the other methods
    // keep theirs. A variant is chosen with Down presses from the top of the closed list.
    void processFollowsTheBase64ChosenByKeyboard_data() {
        // downs is the number of Down presses after Home, so 0 keeps the first variant and 4
        // reaches the last.
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<std::string>("input");
        QTest::addColumn<std::string>("result");
        // Sixty bytes make 20 groups of four characters, 80 in all; lines of 76 therefore split 76
        // and 4, lines of 64 split 64 and 16.
        const std::string sixty(60, 'x');
        std::string eHh4;
        for (int group = 0; group < 20; ++group)
            eHh4 += "eHh4";
        QTest::newRow("MIME in one line, the described coder") << 0 << "RadioButton1" << sixty << eHh4;
        QTest::newRow("MIME in lines of 76 joined by CR LF")
            << 1 << "RadioButton1" << sixty << eHh4.substr(0, 76) + "\r\n" + eHh4.substr(76);
        QTest::newRow("PEM in lines of 64")
            << 2 << "RadioButton1" << sixty << eHh4.substr(0, 64) + "\r\n" + eHh4.substr(64);
        QTest::newRow("MIME in lines decodes") << 1 << "RadioButton5"
                                               << "YWJj\r\nZGVm"s
                                               << "abcdef"s;
        // Two bytes give three Base64 characters; the padded variant adds one "=" to make four.
        QTest::newRow("URL without padding encodes") << 3 << "RadioButton1"
                                                     << "\xFB\xFF"s
                                                     << "-_8"s;
        QTest::newRow("URL with padding encodes") << 4 << "RadioButton1"
                                                  << "\xFB\xFF"s
                                                  << "-_8="s;
        QTest::newRow("URL decodes a web token") << 3 << "RadioButton5"
                                                 << "eyJxIjoi0ZHQu9C60Lg_In0"s
                                                 << "{\"q\":\"\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB8?\"}"s;
        QTest::newRow("URL with padding decodes padded text") << 4 << "RadioButton5"
                                                              << "-_8="s
                                                              << "\xFB\xFF"s;
        // The expected text comes from the XXE encoder itself, so the row checks only that the URL
        // choice (three Downs) leaves that method's output as it is.
        QTest::newRow("XXE keeps its own coder") << 3 << "RadioButton3"
                                                 << "\xFB\xFF"s << TIdEncoderXXE(nullptr).EncodeText("\xFB\xFF");
    }
    // Works on setting rather than m_form, since the main window's processing is expected to
    // follow the choice made there.
    void processFollowsTheBase64ChosenByKeyboard() {
        QFETCH(int, downs);
        QFETCH(QString, radio);
        QFETCH(std::string, input);
        QFETCH(std::string, result);
        setting->Show();
        QVERIFY(QTest::qWaitForWindowExposed(setting));
        setting->Base64Box->setFocus(Qt::TabFocusReason);
        // Home first makes the Down count start from the top of the list, whatever was chosen
        // before.
        QTest::keyClick(setting->Base64Box, Qt::Key_Home);
        for (int down = 0; down < downs; ++down)
            QTest::keyClick(setting->Base64Box, Qt::Key_Down);
        // Tab moves focus to the Close button, and Space presses it, so the dialog is closed by
        // keyboard before the main window works.
        QTest::keyClick(setting->Base64Box, Qt::Key_Tab);
        QTest::keyClick(setting->BitBtn1, Qt::Key_Space);
        // The row names its method's radio button by object name.
        MainWindowFixture::ClickMethod(Form1->findChild<TRadioButton*>(radio));
        Form1->FieldONE->SetText(input);
        QTest::mouseClick(Form1->But, Qt::LeftButton);
        QCOMPARE(Form1->FieldTWO->Text(), result);
    }

    // With the check box on (by keyboard), decoding with "1 способ" or "3 способ" opens the encoded
    // words of a mail header into the field's code page and leaves the rest; a text without one
    // decodes by the method; encoding and the other methods are not touched.
    void processOpensMailHeadersWhenAsked_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<std::string>("input");
        QTest::addColumn<std::string>("result");
        const std::string koi8 = "Subject: =?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?=";
        // The expected bytes are the header opened into the field's code page, Windows-1251 as
        // cleanup leaves it.
        const std::string privet = "Subject: \xCF\xF0\xE8\xE2\xE5\xF2 \xE8\xE7 \xC2\xEE\xF0\xEA\xF3\xF2\xFB";
        QTest::newRow("Base64 decoding opens a KOI8-R word") << true << "RadioButton5" << koi8 << privet;
        QTest::newRow("quoted-printable decoding opens it too") << true << "RadioButton8" << koi8 << privet;
        QTest::newRow("a Q word beside an address") << true << "RadioButton5"
                                                    << "From: =?UTF-8?Q?=D0=98=D0=B2=D0=B0=D0=BD?= <ivan@example.org>"s
                                                    << "From: \xC8\xE2\xE0\xED <ivan@example.org>"s;
        // "YWJj" has no encoded word, so plain Base64 decoding gives "abc".
        QTest::newRow("no encoded word: the method decodes") << true << "RadioButton5"
                                                             << "YWJj"s
                                                             << "abc"s;
        QTest::newRow("UUE decoding does not look for words") << true << "RadioButton6"
                                                              << "#86)C\r\n"s
                                                              << "abc"s;
        // Quoted-printable encoding writes each "=" as "=3D", which shows the text was encoded as
        // a whole and no word was opened.
        QTest::newRow("encoding does not look for words") << true << "RadioButton4"
                                                          << "=?utf-8?Q?a?="s
                                                          << "=3D?utf-8?Q?a?=3D"s;
        // With the box off the expected result is whatever the quoted-printable decoder alone
        // gives for the header.
        QTest::newRow("off: the described decoding")
            << false << "RadioButton8" << koi8 << TIdDecoderQuotedPrintable(nullptr).DecodeText(koi8);
    }
    void processOpensMailHeadersWhenAsked() {
        QFETCH(bool, on);
        QFETCH(QString, radio);
        QFETCH(std::string, input);
        QFETCH(std::string, result);
        setting->Show();
        QVERIFY(QTest::qWaitForWindowExposed(setting));
        setting->Headerset->setFocus(Qt::TabFocusReason);
        // Space turns the box on only for rows that ask; off is the dialog's default, and the next
        // line checks either state.
        if (on)
            QTest::keyClick(setting->Headerset, Qt::Key_Space);
        QCOMPARE(setting->Headerset->Checked(), on);
        // The dialog is closed before the main window processes, so the choice must outlast the
        // dialog being shown.
        setting->Close();
        MainWindowFixture::ClickMethod(Form1->findChild<TRadioButton*>(radio));
        Form1->FieldONE->SetText(input);
        QTest::mouseClick(Form1->But, Qt::LeftButton);
        QCOMPARE(Form1->FieldTWO->Text(), result);
    }

    // A word whose charset iconv does not know is reported with its own message; the upper field
    // selects the word.
    void anUnknownCharsetIsReportedAtItsWord() {
        // The box is set without the keyboard here; only the error path matters.
        setting->Headerset->SetChecked(true);
        MainWindowFixture::ClickMethod(Form1->RadioButton5);
        Form1->FieldONE->SetText("Subject: =?x-no-such?B?YWJj?= tail");
        // The expected message is set up before the click that brings it, since it comes while the
        // click is handled.
        m_windows->prompts().ExpectMessage({QStringLiteral("Unknown charset x-no-such in an encoded word."),
                                            QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok});
        QTest::mouseClick(Form1->But, Qt::LeftButton);
        // The lower field stays empty, and the upper field's selection marks the whole encoded
        // word, delimiters included.
        QCOMPARE(Form1->FieldTWO->Text(), ""s);
        const auto* upper = Form1->FieldONE->findChild<AnsiTextView*>();
        QCOMPARE(upper->selectedBytes(), "=?x-no-such?B?YWJj?=");
    }

    // The URL alphabet has "-" and "_" in place of "+" and "/", so "+" is an invalid character;
    // the selection marks that one byte.
    void urlDecodingRefusesTheMimeCharacters() {
        setting->ChooseBase64(TBase64Variant::Url);
        MainWindowFixture::ClickMethod(Form1->RadioButton5);
        Form1->FieldONE->SetText("ab+c");
        m_windows->prompts().ExpectMessage({QStringLiteral("Invalid character in DecodeToStream."),
                                            QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok});
        QTest::mouseClick(Form1->But, Qt::LeftButton);
        QCOMPARE(Form1->FieldTWO->Text(), ""s);
        const auto* upper = Form1->FieldONE->findChild<AnsiTextView*>();
        QCOMPARE(upper->selectedBytes(), "+");
    }

    // The dialog is frameless, and its caption strip is expected not to move it when dragged.
    void draggingTheTitleBarDoesNotMoveTheDialog() {
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        CaptionStrip* strip = m_form->Frame->caption();
        const QPoint start = m_form->pos();
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(20, 6));
        QTest::mouseMove(strip, QPoint(80, 40));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(80, 40));
        // Pending events are handled before comparing, so any move the drag set off would already
        // show in pos().
        QCoreApplication::processEvents();
        QCOMPARE(m_form->pos(), start);
    }

    void toolBarCheckBoxHidesAndShowsTheToolBarAndMovesTheControls() {
        // Each hidden value is 25 less than its shown one: 25 to 0, 245 to 220; the controls move
        // up by the tool bar's height and the client shrinks by the same.
        const QList<int> shown{25, 39, 141, 33, 121, 215, 245};
        const QList<int> hidden{0, 14, 116, 8, 96, 190, 220};
        QCOMPARE(MainWindowLayout(), shown);
        // Hiding and showing the tool bar may change tops only; these lefts must come back the
        // same.
        const int lefts[] = {Form1->Label1->x(), Form1->FieldONE->x(), Form1->But->x()};

        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTest::mouseClick(m_form->ToolBarset, Qt::LeftButton);
        QVERIFY(!m_form->ToolBarset->Checked());
        QVERIFY(Form1->ToolBar1->isHidden());
        QCOMPARE(MainWindowLayout(), hidden);
        QCOMPARE(Form1->ToolBar1->y(), 0);

        QTest::mouseClick(m_form->ToolBarset, Qt::LeftButton);
        QVERIFY(!Form1->ToolBar1->isHidden());
        QCOMPARE(MainWindowLayout(), shown);
        const int leftsAfter[] = {Form1->Label1->x(), Form1->FieldONE->x(), Form1->But->x()};
        QVERIFY(std::equal(std::begin(lefts), std::end(lefts), std::begin(leftsAfter)));
    }

    // The check box only records the choice; the fields are cleared later, on a change of mode, so
    // the text and layout stay as they were.
    void fieldCheckBoxChangesNothingAtOnce() {
        const QList<int> before = MainWindowLayout();
        Form1->FieldONE->SetText("text");
        QTest::mouseClick(m_form->Fieldset, Qt::LeftButton);
        QVERIFY(m_form->Fieldset->Checked());
        QCOMPARE(Form1->FieldONE->Text(), std::string("text"));
        QCOMPARE(MainWindowLayout(), before);
    }

    void closeButtonEndsTheModalRunAndTheSettingsStayForTheNextOpening() {
        // A zero-delay timer runs once ShowModal's event loop has started, so the clicks reach the
        // open dialog; ShowModal returns only after the Close button ends the run.
        QTimer::singleShot(0, m_form.get(), [this] {
            QTest::mouseClick(m_form->Fieldset, Qt::LeftButton);
            QTest::mouseClick(m_form->ToolBarset, Qt::LeftButton);
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(!m_form->isVisible());

        // Each flag starts opposite to its expected value, so the test fails if the second timer
        // never runs.
        bool fieldsetOnReopening = false;
        bool toolBarsetOnReopening = true;
        // The second opening reads the check boxes before closing, showing they kept the first
        // run's changes.
        QTimer::singleShot(0, m_form.get(), [&] {
            fieldsetOnReopening = m_form->Fieldset->Checked();
            toolBarsetOnReopening = m_form->ToolBarset->Checked();
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(fieldsetOnReopening);
        QVERIFY(!toolBarsetOnReopening);
        QVERIFY(!m_form->isVisible());
        // The tool bar stays hidden after the dialog closes, since the second run changed nothing.
        QVERIFY(Form1->ToolBar1->isHidden());
    }

private:
    // Made before the dialog in init and destroyed after it in cleanup.
    std::unique_ptr<MainWindowFixture> m_windows;
    std::unique_ptr<Tsetting> m_form;
};

// Runs the test slots in one QApplication, which the widgets and the clipboard need.
QTEST_MAIN(Unit4Test)
#include "Unit4Test.moc"
