// SPDX-License-Identifier: MIT
#pragma once

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "app/dialogs/Unit4.h"
#include "ui/Application.h"
#include "ui/testing/FakePrompts.h"

#include <memory>

// The program's windows as the program entry creates them: the application object, the main
// window Form1, which the secondary windows write into, and the settings dialog setting, which its
// mode switch reads. Prompts are scripted, so none may appear unless a test expects it.
class MainWindowFixture {
public:
    MainWindowFixture() {
        m_application = std::make_unique<TApplication>();
        m_application->SetTitle(QStringLiteral("Voduvi"));
        m_application->CreateForm(Form1);
        setting = new Tsetting;
    }

    ~MainWindowFixture() {
        delete setting;
        setting = nullptr;
        delete Form1;
        Form1 = nullptr;
    }

    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    FakePrompts& prompts() { return m_prompts; }

private:
    FakePrompts m_prompts;
    std::unique_ptr<TApplication> m_application;
};
