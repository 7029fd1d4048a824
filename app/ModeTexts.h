// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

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
