// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainWindow.h"

#include <QString>
#include <QStringList>

// Everything that putting the main window into a work mode writes, read back as "target=value"
// lines so that a failure names what differs; and those lines as each mode must leave them.

inline QStringList ModeState(const TForm1& f) {
    // Lines are added in a fixed order, eight radio buttons and then thirteen other targets, so a
    // comparison with ExpectedModeState lines up entry by entry and reports exactly which target
    // differs.
    QStringList state;
    // Booleans are written as "1" or "0" to match the expected text; an enabled, checked button
    // gives "RadioButton1 enabled=1 checked=1".
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // Each button line begins with the button's objectName, so the expected lines hold only while
    // the buttons keep the object names RadioButton1 to RadioButton8.
    for (const TRadioButton* button : {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4, f.RadioButton5,
                                       f.RadioButton6, f.RadioButton7, f.RadioButton8})
        state << button->objectName() + QStringLiteral(" enabled=") + flag(button->isEnabled()) +
                     QStringLiteral(" checked=") + flag(button->Checked());
    // MethodCode is read without f, so it is state outside the form. Each dialog gives one line,
    // its filter and title joined by " / ".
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
    // The result always has 21 lines, the same count as either list from ExpectedModeState.
    return state;
}

// Returns one of two fixed lists, chosen by encryption, in the same order as ModeState builds its
// lines.
inline QStringList ExpectedModeState(bool encryption) {
    // In encryption mode the first four buttons are enabled with the first checked, the last four
    // are disabled, MethodCode is 1, Coder is checked and RB is cleared.
    if (encryption)
        return {"RadioButton1 enabled=1 checked=1",
                "RadioButton2 enabled=1 checked=0",
                "RadioButton3 enabled=1 checked=0",
                "RadioButton4 enabled=1 checked=0",
                "RadioButton5 enabled=0 checked=0",
                "RadioButton6 enabled=0 checked=0",
                "RadioButton7 enabled=0 checked=0",
                "RadioButton8 enabled=0 checked=0",
                "MethodCode=1",
                "But=Шифровать",
                "Coder=1",
                "DeCoder=0",
                "OpenDialog1=Текстовые файлы (*.txt)|*.txt / Открыть файл",
                "Label1=Введите или откройте текст для шифрования...",
                "N3=Сохранить зашифрованный текст",
                "N6=Сохранить исходный текст",
                "ToolButton3=Сохранить исходный текст (Ctrl+I)",
                "ToolButton4=Сохранить зашифрованный текст (Ctrl+S)",
                "SaveDialog1=Текстовые файлы (*.txt)|*.txt / Сохранить исходный текст",
                "SaveDialog2=Зашифрованные файлы (*.vuz)|*.vuz / Сохранить зашифрованный текст",
                "RB=0"};
    // Decryption mirrors encryption: only the last four buttons are enabled and the fifth is
    // checked, MethodCode is 11, DeCoder and RB are checked, and the two save dialogs trade their
    // filters.
    return {"RadioButton1 enabled=0 checked=0",
            "RadioButton2 enabled=0 checked=0",
            "RadioButton3 enabled=0 checked=0",
            "RadioButton4 enabled=0 checked=0",
            "RadioButton5 enabled=1 checked=1",
            "RadioButton6 enabled=1 checked=0",
            "RadioButton7 enabled=1 checked=0",
            "RadioButton8 enabled=1 checked=0",
            "MethodCode=11",
            "But=Дешифровать",
            "Coder=0",
            "DeCoder=1",
            "OpenDialog1=Зашифрованные файлы (*.vuz)|*.vuz / Открыть зашифрованный файл",
            "Label1=Введите или откройте текст для дешифрования...",
            "N3=Сохранить расшифрованный текст",
            "N6=Сохранить зашифрованный текст",
            "ToolButton3=Сохранить зашифрованный текст (Ctrl+I)",
            "ToolButton4=Сохранить расшифрованный текст (Ctrl+S)",
            "SaveDialog1=Зашифрованные файлы (*.vuz)|*.vuz / Сохранить зашифрованный текст",
            "SaveDialog2=Текстовые файлы (*.txt)|*.txt / Сохранить расшифрованный текст",
            "RB=1"};
}
