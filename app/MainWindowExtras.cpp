// SPDX-License-Identifier: MIT
// The main window's extras: the about entry of its system menu and the keyboard-layout indicator
// in its caption.
#include "app/MainWindow.h"

#include "os/KeyboardLayout.h"
#include "ui/controls/SystemMenu.h"

namespace {

constexpr std::uint32_t kAboutCommand = 1124;

} // namespace

void TForm1::CreateSystemMenu() {
    SystemMenu = new TSystemMenu(this);
    // The window has a fixed size and cannot be maximized, so these commands have nothing to do.
    SystemMenu->DeleteMenu(SC_SIZE);
    SystemMenu->DeleteMenu(SC_MAXIMIZE);
    SystemMenu->DeleteMenu(SC_RESTORE);
    SystemMenu->AppendSeparator();
    SystemMenu->AppendItem(kAboutCommand, QStringLiteral("О программе Voduvi..."));
}

void TForm1::WMSysCommand(TWMSysCommand& message) {
    if (message.CmdType == kAboutCommand) {
        ShowAboutDlg();
        return;
    }
    DefaultSysCommand(this, message);
}

// The caption tells which layout the keys type in; the application title stays "Voduvi".
void TForm1::Timer1Timer(QObject*) {
    SetCaption(ActiveKeyboardLayout().ActiveLayoutName() == kUnitedStatesLayout ? QStringLiteral("Voduvi - En")
                                                                                : QStringLiteral("Voduvi - Ru"));
}
