// SPDX-License-Identifier: MIT
#pragma once

#include "ui/services/Prompts.h"

#include <QString>

#include <string>

class TForm;

// The program as a whole: its title (the task-bar text and the caption of the default error
// report), its main form, the message loop, and the message boxes it owns.
class TApplication {
public:
    // Needs a QApplication; becomes the program-wide Application.
    TApplication();
    ~TApplication();

    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const QString& Title() const { return m_title; }
    void SetTitle(const QString& title);

    // Creates a form of type T into ref; the first form created becomes the main form.
    template <typename T> void CreateForm(T*& ref) {
        ref = new T();
        if (!m_mainForm)
            AdoptMainForm(ref);
    }

    TForm* MainForm() const { return m_mainForm; }

    // Shows the main form and dispatches events until it is closed.
    int Run();

    // A message box owned by the application (modal to the active window).
    MessageResult MessageBox(const QString& text, const QString& caption, MessageIcon icon,
                             MessageButtons buttons = MessageButtons::Ok);

    // The default error report: the message, then "." when its last character's code is above
    // that of "."; the title as caption; OK and the error icon.
    void ShowException(const std::string& message);

private:
    void AdoptMainForm(TForm* form);

    QString m_title;
    TForm* m_mainForm = nullptr;
};

// The program-wide application object; set while a TApplication exists.
extern TApplication* Application;

// The text of the default error report for an exception message (UTF-8).
QString ErrorReportText(const std::string& message);
