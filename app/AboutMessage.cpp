// SPDX-License-Identifier: MIT
// The about message: shown by the system menu's about entry and by the trigger phrase.
#include "app/MainWindow.h"

#include "ui/services/Application.h"

QString AboutMessageText() {
    return QStringLiteral("Voduvi - программа для шифрования текста\r\nАвтор: команда Voduvi, 2026");
}

void TForm1::ShowAboutDlg() {
    Application->MessageBox(AboutMessageText(), QStringLiteral("О программе Voduvi..."), MessageIcon::Information);
}
