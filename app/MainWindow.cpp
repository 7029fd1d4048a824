// SPDX-License-Identifier: MIT
#include "app/MainWindow.h"

#include "app/ModeTexts.h"
#include "ui/controls/SystemMenu.h"

#include <QStringList>

#include <array>

// Zero until FormCreate sets it to 1, the first encoding code; afterwards only SelectMethod
// changes it.
std::int32_t MethodCode = 0;

namespace {

// A field has text when it is not empty: a text that begins with a space, a line break, "+" or
// "/" is text too.
bool HasText(const TMemo* field) {
    return !field->IsEmpty();
}

} // namespace

// CreateComponents must come first because the later calls use the controls it creates;
// CreateSystemMenu must precede BindHandlers, which binds SystemMenu->OnCommand.
TForm1::TForm1() {
    CreateComponents();
    CreateSystemMenu();
    BindHandlers();
    MainMenu1->Loaded();
    forRich1->Loaded();
    forRich2->Loaded();
    FormCreate(this);
}

void TForm1::FormCreate(QObject*) {
    SetCaption(QStringLiteral("Voduvi"));
    FieldONE->Clear();
    FieldTWO->Clear();
    MethodCode = 1;
}

void TForm1::SelectMethod(TRadioButton* button, std::int32_t code, const std::array<TRadioButton*, 4>& otherGroup,
                          const QString& butCaption) {
    // The code is taken only when the button is checked; a click that leaves it unchecked keeps
    // the previous code, yet the other group is still cleared and the caption still set.
    if (button->Checked())
        MethodCode = code;
    // Buttons 1 to 4 (codes 1 to 4) and 5 to 8 (codes 11 to 14) form two groups; choosing a method
    // in one unchecks all four buttons of the other.
    for (TRadioButton* other : otherGroup)
        other->SetChecked(false);
    // Encoding buttons give But the encryption mode's process caption, decoding buttons the
    // decryption mode's.
    But->SetCaption(butCaption);
}

void TForm1::RadioButton1Click(QObject*) {
    SelectMethod(RadioButton1, 1, {RadioButton8, RadioButton6, RadioButton5, RadioButton7},
                 EncryptionModeTexts().processCaption);
}

void TForm1::RadioButton2Click(QObject*) {
    SelectMethod(RadioButton2, 2, {RadioButton8, RadioButton6, RadioButton5, RadioButton7},
                 EncryptionModeTexts().processCaption);
}

void TForm1::RadioButton3Click(QObject*) {
    SelectMethod(RadioButton3, 3, {RadioButton8, RadioButton6, RadioButton5, RadioButton7},
                 EncryptionModeTexts().processCaption);
}

void TForm1::RadioButton4Click(QObject*) {
    SelectMethod(RadioButton4, 4, {RadioButton8, RadioButton6, RadioButton5, RadioButton7},
                 EncryptionModeTexts().processCaption);
}

void TForm1::RadioButton5Click(QObject*) {
    // The decoding codes follow the button numbers: RadioButton5 gives 11, RadioButton6 12,
    // RadioButton7 13, RadioButton8 14.
    SelectMethod(RadioButton5, 11, {RadioButton1, RadioButton2, RadioButton3, RadioButton4},
                 DecryptionModeTexts().processCaption);
}

void TForm1::RadioButton6Click(QObject*) {
    SelectMethod(RadioButton6, 12, {RadioButton1, RadioButton2, RadioButton3, RadioButton4},
                 DecryptionModeTexts().processCaption);
}

void TForm1::RadioButton7Click(QObject*) {
    SelectMethod(RadioButton7, 13, {RadioButton1, RadioButton2, RadioButton3, RadioButton4},
                 DecryptionModeTexts().processCaption);
}

void TForm1::RadioButton8Click(QObject*) {
    SelectMethod(RadioButton8, 14, {RadioButton1, RadioButton2, RadioButton3, RadioButton4},
                 DecryptionModeTexts().processCaption);
}

void TForm1::FieldONEChange(QObject*) {
    // ToolButton3 saves the upper field (through N6Click); it and But are usable only while
    // FieldONE has text.
    ToolButton3->setEnabled(HasText(FieldONE));
    But->setEnabled(HasText(FieldONE));
    // Emptying either field unchecks RB, and N3Click refuses to save FieldTWO while RB is
    // unchecked.
    if (!HasText(FieldONE))
        RB->SetChecked(false);
    // Only an exact match of the whole text shows the about message, on every change that leaves
    // the field equal to it.
    if (FieldONE->Text() == "Nsdpyvvyp gopfw")
        ShowAboutDlg();
}

void TForm1::FieldTWOChange(QObject*) {
    // ToolButton4 saves the lower field through N3Click, which also checks RB.
    ToolButton4->setEnabled(HasText(FieldTWO));
    if (!HasText(FieldTWO))
        RB->SetChecked(false);
}

// N6 and N3, the save commands of the upper and lower fields, follow the same text tests as the
// toolbar buttons.
void TForm1::MainMenu1Change(QObject*, TMenuItem*, bool) {
    N6->SetEnabled(HasText(FieldONE));
    N3->SetEnabled(HasText(FieldTWO));
}

void TForm1::ToolButton2Click(QObject*) {
    // Each toolbar button here triggers a menu item's Click, so both run one handler.
    N2->Click();
}

void TForm1::ToolButton9Click(QObject*) {
    N8->Click();
}

void TForm1::ToolButton11Click(QObject*) {
    N5->Click();
}

void TForm1::N5Click(QObject*) {
    Close();
}

void TForm1::BindHandlers() {
    But->OnClick = [this](QObject* sender) { ButClick(sender); };
    RadioButton1->OnClick = [this](QObject* sender) { RadioButton1Click(sender); };
    RadioButton2->OnClick = [this](QObject* sender) { RadioButton2Click(sender); };
    RadioButton3->OnClick = [this](QObject* sender) { RadioButton3Click(sender); };
    RadioButton4->OnClick = [this](QObject* sender) { RadioButton4Click(sender); };
    RadioButton5->OnClick = [this](QObject* sender) { RadioButton5Click(sender); };
    RadioButton6->OnClick = [this](QObject* sender) { RadioButton6Click(sender); };
    RadioButton7->OnClick = [this](QObject* sender) { RadioButton7Click(sender); };
    RadioButton8->OnClick = [this](QObject* sender) { RadioButton8Click(sender); };
    FieldONE->OnChange = [this](QObject* sender) { FieldONEChange(sender); };
    FieldTWO->OnChange = [this](QObject* sender) { FieldTWOChange(sender); };
    MainMenu1->OnChange = [this](QObject* sender, TMenuItem* source, bool rebuild) {
        MainMenu1Change(sender, source, rebuild);
    };
    ToolButton2->OnClick = [this](QObject* sender) { ToolButton2Click(sender); };
    ToolButton9->OnClick = [this](QObject* sender) { ToolButton9Click(sender); };
    ToolButton11->OnClick = [this](QObject* sender) { ToolButton11Click(sender); };
    N5->OnClick = [this](QObject* sender) { N5Click(sender); };

    N2->OnClick = [this](QObject* sender) { N2Click(sender); };
    N6->OnClick = [this](QObject* sender) { N6Click(sender); };
    N3->OnClick = [this](QObject* sender) { N3Click(sender); };
    N26->OnClick = [this](QObject* sender) { N26Click(sender); };
    N8->OnClick = [this](QObject* sender) { N8Click(sender); };
    N30->OnClick = [this](QObject* sender) { N30Click(sender); };
    ToolButton3->OnClick = [this](QObject* sender) { ToolButton3Click(sender); };
    ToolButton4->OnClick = [this](QObject* sender) { ToolButton4Click(sender); };
    // Every dropped path reaches WMDropFiles, which loads only the first one.
    OnDropFiles = [this](QObject*, const QStringList& paths) { WMDropFiles(paths); };

    N9->OnClick = [this](QObject* sender) { N9Click(sender); };
    N11->OnClick = [this](QObject* sender) { N11Click(sender); };
    N12->OnClick = [this](QObject* sender) { N12Click(sender); };
    N13->OnClick = [this](QObject* sender) { N13Click(sender); };
    N14->OnClick = [this](QObject* sender) { N14Click(sender); };
    N16->OnClick = [this](QObject* sender) { N16Click(sender); };
    N17->OnClick = [this](QObject* sender) { N17Click(sender); };
    undo1->OnClick = [this](QObject* sender) { undo1Click(sender); };
    N19->OnClick = [this](QObject* sender) { N19Click(sender); };
    N20->OnClick = [this](QObject* sender) { N20Click(sender); };
    N21->OnClick = [this](QObject* sender) { N21Click(sender); };
    N22->OnClick = [this](QObject* sender) { N22Click(sender); };
    N24->OnClick = [this](QObject* sender) { N24Click(sender); };
    N25->OnClick = [this](QObject* sender) { N25Click(sender); };
    forRich1->OnChange = [this](QObject* sender, TMenuItem* source, bool rebuild) {
        forRich1Change(sender, source, rebuild);
    };
    forRich2->OnChange = [this](QObject* sender, TMenuItem* source, bool rebuild) {
        forRich2Change(sender, source, rebuild);
    };

    Coder->OnClick = [this](QObject* sender) { CoderClick(sender); };
    DeCoder->OnClick = [this](QObject* sender) { DeCoderClick(sender); };
    // Only the about entry is handled here; every other system command goes to DefaultSysCommand.
    SystemMenu->OnCommand = [this](TWMSysCommand& message) { WMSysCommand(message); };
    Timer1->OnTimer = [this](QObject* sender) { Timer1Timer(sender); };
}
