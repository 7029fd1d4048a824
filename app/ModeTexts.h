// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class TForm1;

// The texts that follow the work mode, one column per mode: the main window's mode switch takes
// them from here, and its file dialogs start with the encryption column's filters.
struct ModeTexts {
    QString processCaption;   // But
    QString openFilter;       // OpenDialog1
    QString openTitle;        // OpenDialog1
    QString prompt;           // Label1
    QString saveLowerCaption; // N3
    QString saveUpperCaption; // N6
    QString saveUpperHint;    // ToolButton3
    QString saveLowerHint;    // ToolButton4
    QString saveUpperFilter;  // SaveDialog1
    QString saveLowerFilter;  // SaveDialog2
    QString saveUpperTitle;   // SaveDialog1, the same as N6
    QString saveLowerTitle;   // SaveDialog2, the same as N3
};

const ModeTexts& EncryptionModeTexts();
const ModeTexts& DecryptionModeTexts();

// Writes a column into the main window, all but the Process caption, in the mode switch's order:
// the open dialog, the prompt, N3 then N6, the two hints, the two save filters, the two save titles.
// A new caption of N3 or N6 makes the main menu report a change at once.
void WriteModeTexts(TForm1& form, const ModeTexts& texts);
