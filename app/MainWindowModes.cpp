// SPDX-License-Identifier: MIT
// The two work modes: the work menu's Coder and DeCoder switch the main window between them.
#include "app/MainWindow.h"

#include "app/ModeTexts.h"
#include "app/dialogs/Unit4.h"

// Both switches do every step, also when their mode is already active. Clearing the fields runs no
// change handler, so But, ToolButton3 and ToolButton4 keep the states they had before the switch.
void TForm1::CoderClick(QObject*) {
    for (TRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        button->setEnabled(true);
    for (TRadioButton* button : {RadioButton8, RadioButton6, RadioButton5, RadioButton7})
        button->setEnabled(false);
    const ModeTexts& texts = EncryptionModeTexts();
    But->SetCaption(texts.processCaption);
    RadioButton1->SetChecked(true);
    Coder->SetChecked(true);
    DeCoder->SetChecked(false);
    WriteModeTexts(*this, texts);
    RB->SetChecked(false);
    if (setting->Fieldset->Checked())
        FieldONE->Clear();
    FieldTWO->Clear();
}

void TForm1::DeCoderClick(QObject*) {
    for (TRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        button->setEnabled(false);
    for (TRadioButton* button : {RadioButton5, RadioButton6, RadioButton7, RadioButton8})
        button->setEnabled(true);
    const ModeTexts& texts = DecryptionModeTexts();
    But->SetCaption(texts.processCaption);
    RadioButton5->SetChecked(true);
    DeCoder->SetChecked(true);
    Coder->SetChecked(false);
    WriteModeTexts(*this, texts);
    // An empty lower field may now be saved without the warning, until a change handler clears this.
    RB->SetChecked(true);
    if (setting->Fieldset->Checked())
        FieldONE->Clear();
    FieldTWO->Clear();
}

void TForm1::BindModeAndExtraHandlers() {
    Coder->OnClick = [this](QObject* sender) { CoderClick(sender); };
    DeCoder->OnClick = [this](QObject* sender) { DeCoderClick(sender); };
    CreateSystemMenu();
    Timer1->OnTimer = [this](QObject* sender) { Timer1Timer(sender); };
}
