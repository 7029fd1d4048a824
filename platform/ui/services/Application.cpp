// SPDX-License-Identifier: MIT
#include "ui/services/Application.h"

#include "ui/controls/Events.h"
#include "ui/controls/Form.h"
#include "ui/services/Accessibility.h"

#include <QApplication>
#include <QWidget>

// The program-wide application pointer: the constructor sets it, and the destructor clears it only
// while it still points to the object being destroyed.
TApplication* Application = nullptr;

TApplication::TApplication() {
    Application = this;
    InstallAccessibility();
    // From here on, error reports go to ShowException, which shows them as a message box captioned
    // with the current title.
    SetErrorReport([this](const std::string& message) { ShowException(message); });
    // The main form ends the program itself (TForm::closeEvent); hidden secondary forms do not count.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
    // Only the object the pointer still names clears it and the error report, so destroying an
    // object that a newer one has replaced leaves the newer one in place.
    if (Application == this) {
        Application = nullptr;
        SetErrorReport(nullptr);
    }
}

void TApplication::AdoptMainForm(TForm* form) {
    m_mainForm = form;
    // Marks the form as the one whose closing ends the program, because quitting on the last
    // closed window is turned off.
    form->SetEndsTheProgram();
}

void TApplication::SetTitle(const QString& title) {
    m_title = title;
}

int TApplication::Run() {
    if (m_mainForm)
        m_mainForm->Show();
    return QApplication::exec();
}

MessageResult TApplication::MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                                       MessageButtons buttons) {
    QWidget* owner = QApplication::activeWindow();
    // With no active window, the main form owns the box only while it is visible; otherwise the
    // box has no owner.
    if (!owner && m_mainForm && m_mainForm->isVisible())
        owner = m_mainForm;
    return ActivePrompts().ShowMessage(owner, text, caption, icon, buttons);
}

void TApplication::ShowException(const std::string& message) {
    MessageBox(ErrorReportText(message), m_title, MessageIcon::Error);
}

QString ErrorReportText(const std::string& message) {
    QString text = QString::fromStdString(message);
    // Bytes are compared unsigned, so a last UTF-8 continuation byte (0x80 and up) also gets a
    // dot. "Disk full" ends in 'l' (0x6C > 0x2E) and gets one; "Done." and "Failed!" ('!' is 0x21)
    // stay as they are, and an empty message stays empty.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        text += QLatin1Char('.');
    return text;
}
