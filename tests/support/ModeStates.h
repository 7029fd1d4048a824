// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainWindow.h"

#include <QString>
#include <QStringList>

// Everything a work-mode switch writes in the main window, read back as "target=value" lines so that
// a failure names what differs; and those lines as each mode must leave them.

inline QStringList ModeState(const TForm1& f) {
    QStringList state;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (const TRadioButton* button : {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5,
                                       f.RadioButton6, f.RadioButton7, f.RadioButton8})
        state << button->objectName() + QStringLiteral(" enabled=") + flag(button->isEnabled()) +
                     QStringLiteral(" checked=") + flag(button->Checked());
    state << QStringLiteral("MethodCode=%1").arg(MethodCode) << QStringLiteral("But=") + f.But->Caption()
          << QStringLiteral("Coder=") + flag(f.Coder->Checked())
          << QStringLiteral("DeCoder=") + flag(f.DeCoder->Checked())
          << QStringLiteral("OpenDialog1=") + f.OpenDialog1->Filter() + QStringLiteral(" / ") + f.OpenDialog1->Title()
          << QStringLiteral("Label1=") + f.Label1->Caption() << QStringLiteral("N3=") + f.N3->Caption()
          << QStringLiteral("N6=") + f.N6->Caption() << QStringLiteral("ToolButton3=") + f.ToolButton3->Hint()
          << QStringLiteral("ToolButton4=") + f.ToolButton4->Hint()
          << QStringLiteral("SaveDialog1=") + f.SaveDialog1->Filter() + QStringLiteral(" / ") + f.SaveDialog1->Title()
          << QStringLiteral("SaveDialog2=") + f.SaveDialog2->Filter() + QStringLiteral(" / ") + f.SaveDialog2->Title()
          << QStringLiteral("RB=") + flag(f.RB->Checked());
    return state;
}

inline QStringList ExpectedModeState(bool encryption) {
    const QString textFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt");
    const QString encodedFilter = QStringLiteral("Зашифрованные файлы (*.vuz)|*.vuz");
    QStringList state;
    for (int i = 1; i <= 8; ++i) {
        const bool enabled = (i <= 4) == encryption;
        const bool checked = i == (encryption ? 1 : 5);
        state << QStringLiteral("RadioButton%1 enabled=%2 checked=%3").arg(i).arg(enabled ? 1 : 0).arg(checked ? 1 : 0);
    }
    if (encryption)
        return state << "MethodCode=1"
                     << "But=Шифровать"
                     << "Coder=1"
                     << "DeCoder=0"
                     << "OpenDialog1=" + textFilter + " / Открыть файл"
                     << "Label1=Введите или откройте текст для шифрования..."
                     << "N3=Сохранить зашифрованный текст"
                     << "N6=Сохранить исходный текст"
                     << "ToolButton3=Сохранить исходный текст (Ctrl+I)"
                     << "ToolButton4=Сохранить зашифрованный текст (Ctrl+S)"
                     << "SaveDialog1=" + textFilter + " / Сохранить исходный текст"
                     << "SaveDialog2=" + encodedFilter + " / Сохранить зашифрованный текст"
                     << "RB=0";
    return state << "MethodCode=11"
                 << "But=Дешифровать"
                 << "Coder=0"
                 << "DeCoder=1"
                 << "OpenDialog1=" + encodedFilter + " / Открыть зашифрованный файл"
                 << "Label1=Введите или откройте текст для дешифрования..."
                 << "N3=Сохранить расшифрованный текст"
                 << "N6=Сохранить зашифрованный текст"
                 << "ToolButton3=Сохранить зашифрованный текст (Ctrl+I)"
                 << "ToolButton4=Сохранить расшифрованный текст (Ctrl+S)"
                 << "SaveDialog1=" + encodedFilter + " / Сохранить зашифрованный текст"
                 << "SaveDialog2=" + textFilter + " / Сохранить расшифрованный текст"
                 << "RB=1";
}
