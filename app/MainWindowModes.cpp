// SPDX-License-Identifier: MIT
// The two work modes: the work menu's Coder and DeCoder, and the mode chooser at start-up, put the
// main window into one of them.
#include "app/MainWindow.h"

#include "app/ModeTexts.h"
#include "app/dialogs/Unit4.h"

namespace {

// Writes a column into the main window, all but the Process caption, in the mode switch's order:
// the open dialog, the prompt, N3 then N6, the two hints, the two save filters, the two save titles.
// A new caption of N3 or N6 makes the main menu report a change at once.
void WriteModeTexts(TForm1& form, const ModeTexts& texts) {
    form.OpenDialog1->SetFilter(texts.openFilter);
    form.OpenDialog1->SetTitle(texts.openTitle);
    form.Label1->SetCaption(texts.prompt);
    form.N3->SetCaption(texts.saveLowerCaption);
    form.N6->SetCaption(texts.saveUpperCaption);
    form.ToolButton3->SetHint(texts.saveUpperHint);
    form.ToolButton4->SetHint(texts.saveLowerHint);
    form.SaveDialog1->SetFilter(texts.saveUpperFilter);
    form.SaveDialog2->SetFilter(texts.saveLowerFilter);
    form.SaveDialog1->SetTitle(texts.saveUpperTitle);
    form.SaveDialog2->SetTitle(texts.saveLowerTitle);
}

} // namespace

// Clearing the fields runs no change handler, so But, ToolButton3 and ToolButton4 keep the states
// they had before the switch.
void TForm1::EnterWorkMode(WorkMode mode) {
    const bool encryption = mode == WorkMode::Encryption;
    for (TRadioButton* button : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        button->setEnabled(encryption);
    for (TRadioButton* button : {RadioButton5, RadioButton6, RadioButton7, RadioButton8})
        button->setEnabled(!encryption);
    const ModeTexts& texts = encryption ? EncryptionModeTexts() : DecryptionModeTexts();
    But->SetCaption(texts.processCaption);
    // Checking the group's first button runs its handler, which sets MethodCode and unchecks the
    // other group.
    (encryption ? RadioButton1 : RadioButton5)->SetChecked(true);
    (encryption ? Coder : DeCoder)->SetChecked(true);
    (encryption ? DeCoder : Coder)->SetChecked(false);
    WriteModeTexts(*this, texts);
    // Encrypting, the result must be made again before the lower field may be saved without the
    // warning; decrypting, an empty lower field may be saved until a change handler clears the flag.
    RB->SetChecked(!encryption);
    if (setting->Fieldset->Checked())
        FieldONE->Clear();
    FieldTWO->Clear();
}

void TForm1::CoderClick(QObject*) {
    EnterWorkMode(WorkMode::Encryption);
}

void TForm1::DeCoderClick(QObject*) {
    EnterWorkMode(WorkMode::Decryption);
}
