// SPDX-License-Identifier: MIT
#pragma once

#include "app/Forms.h"
#include "app/MainWindow.h"
#include "app/dialogs/Unit4.h"
#include "ui/services/Application.h"
#include "ui/testing/FakePrompts.h"

#include <QMenu>
#include <QTest>

#include <memory>

// The program's windows as the program entry creates them: the application object, the main
// window Form1 (its main form), which the secondary windows write into, and the settings dialog
// setting, which its mode switch reads. Prompts are scripted, so none may appear unless a test
// expects it.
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

    TApplication& application() { return *m_application; }
    FakePrompts& prompts() { return m_prompts; }

    // Shows the main window; true once it is on screen.
    [[nodiscard]] static bool ShowMainWindow() {
        Form1->Show();
        return QTest::qWaitForWindowExposed(Form1);
    }

    // Clicks a method button on its round indicator, as a person does.
    static void ClickMethod(TRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, 8)); }

    // Opens a popup menu without the modal run of a right-click, so that the test goes on; the menu
    // reports its change on the way, as it does however it is opened.
    static QMenu* OpenPopup(TPopupMenu* popup) {
        QMenu* menu = popup->Menu();
        menu->popup(Form1->mapToGlobal(QPoint(0, 0)));
        return menu;
    }

    // Opens a field's popup menu and clicks item in it.
    static void ChooseFromPopup(TPopupMenu* popup, TMenuItem* item) {
        QMenu* menu = OpenPopup(popup);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item->Action()).center());
    }

    // Counts into count every run of field's change handler, which still does its own work.
    static void CountChanges(TMemo* field, int& count) {
        count = 0;
        auto original = field->OnChange;
        field->OnChange = [&count, original](QObject* sender) {
            ++count;
            original(sender);
        };
    }

private:
    FakePrompts m_prompts;
    std::unique_ptr<TApplication> m_application;
};
