// SPDX-License-Identifier: MIT
#include "support/MainWindowFixture.h"
#include "support/ModeStates.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum class Mode { None, Encryption, Decryption };

} // namespace

Q_DECLARE_METATYPE(Mode)

// The work menu's two switches on the real main window, with the settings dialog beside it.
class MainWindowModesTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        QVERIFY(MainWindowFixture::ShowMainWindow());
    }

    void cleanup() { m_windows.reset(); }

    void switchWritesTheModeColumn_data() {
        QTest::addColumn<Mode>("from");
        QTest::addColumn<int>("method");
        QTest::addColumn<Mode>("to");
        QTest::newRow("no mode to encryption") << Mode::None << 0 << Mode::Encryption;
        QTest::newRow("no mode to decryption") << Mode::None << 0 << Mode::Decryption;
        QTest::newRow("decryption to encryption") << Mode::Decryption << 14 << Mode::Encryption;
        QTest::newRow("encryption to decryption") << Mode::Encryption << 3 << Mode::Decryption;
        // The active mode again: the method goes back to the group's first, the flag is rewritten.
        QTest::newRow("encryption again") << Mode::Encryption << 4 << Mode::Encryption;
        QTest::newRow("decryption again") << Mode::Decryption << 13 << Mode::Decryption;
    }

    void switchWritesTheModeColumn() {
        QFETCH(Mode, from);
        QFETCH(int, method);
        QFETCH(Mode, to);
        SwitchTo(from);
        for (TRadioButton* button : Form1->findChildren<TRadioButton*>())
            if (method && button->isEnabled() && MethodOf(button) == method)
                MainWindowFixture::ClickMethod(button);
        QCOMPARE(MethodCode, method ? method : 1);
        // An encryption switch must clear a set flag, a decryption switch set a clear one.
        Form1->RB->SetChecked(to == Mode::Encryption);

        SwitchTo(to);
        QCOMPARE(ModeState(*Form1), ExpectedModeState(to == Mode::Encryption));
    }

    void theWorkMenuOfToolButton12RunsTheSwitches() {
        QCOMPARE(Form1->ToolButton12->menu(), Form1->WorkMenu1->Menu());
        Form1->DeCoder->Action()->trigger();
        QCOMPARE(ModeState(*Form1), ExpectedModeState(false));
        Form1->Coder->Action()->trigger();
        QCOMPARE(ModeState(*Form1), ExpectedModeState(true));
        QVERIFY(Form1->Coder->Action()->isChecked() && !Form1->DeCoder->Action()->isChecked());
    }

    // The toolbar is in the tab order, and a focused drop-down button opens its menu from the
    // keyboard: without a mouse, the work menu is the only way to switch the mode.
    void theWorkMenuOpensFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
    }

    void theWorkMenuOpensFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SwitchTo(Mode::Encryption);
        Form1->ToolButton12->setFocus(Qt::TabFocusReason);
        QWidget* shown = nullptr;
        QTimer::singleShot(0, [&shown] {
            shown = QApplication::activePopupWidget();
            if (!shown)
                return;
            // Its items: "Шифрование", a separator, "Дешифрование".
            QTest::keyClick(shown, Qt::Key_Down);
            QTest::keyClick(shown, Qt::Key_Down);
            QTest::keyClick(shown, Qt::Key_Return);
        });
        QTest::keyClick(Form1->ToolButton12, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shown, Form1->WorkMenu1->Menu());
        QCOMPARE(ModeState(*Form1), ExpectedModeState(false));
    }

    // Clearing runs no change handler: But, ToolButton3 and ToolButton4 keep their states. The new
    // captions of N3 and N6 run MainMenu1Change before the clears, so the save commands follow the
    // texts from before the switch.
    void clearingKeepsTheCommandStates_data() {
        QTest::addColumn<bool>("clearUpperField");
        QTest::newRow("Fieldset off") << false;
        QTest::newRow("Fieldset on") << true;
    }

    void clearingKeepsTheCommandStates() {
        QFETCH(bool, clearUpperField);
        setting->Fieldset->SetChecked(clearUpperField);
        SwitchTo(Mode::Encryption);
        Form1->FieldONE->SetText("upper");
        Form1->FieldTWO->SetText("lower");
        // The save commands are evaluated only when the menu reports a change.
        QVERIFY(!Form1->N6->Enabled() && !Form1->N3->Enabled());

        SwitchTo(Mode::Decryption);
        QCOMPARE(Form1->FieldONE->IsEmpty(), clearUpperField);
        QVERIFY(Form1->FieldTWO->IsEmpty());
        QVERIFY(Form1->But->isEnabled() && Form1->ToolButton3->isEnabled() && Form1->ToolButton4->isEnabled());
        QVERIFY(Form1->N6->Enabled() && Form1->N3->Enabled());
        QVERIFY(Form1->RB->Checked());
    }

    // Unchanged captions report nothing, so a switch to the active mode leaves the save commands alone.
    void sameModeSwitchRunsNoMenuChange() {
        SwitchTo(Mode::Decryption);
        Form1->FieldTWO->SetText("lower");
        QVERIFY(!Form1->N3->Enabled());
        SwitchTo(Mode::Decryption);
        QVERIFY(!Form1->N3->Enabled());
        QVERIFY(Form1->FieldTWO->IsEmpty() && Form1->ToolButton4->isEnabled());
    }

    // The upper field's text survives an encryption switch, yet the flag is clear: the result must
    // be made again before the lower field may be saved without the warning.
    void encryptionSwitchClearsTheFlagWithTextLeft() {
        SwitchTo(Mode::Decryption);
        Form1->FieldONE->SetText("text");
        QTest::mouseClick(Form1->But, Qt::LeftButton);
        QVERIFY(Form1->RB->Checked());
        SwitchTo(Mode::Encryption);
        QVERIFY(!Form1->RB->Checked());
        QCOMPARE(Form1->FieldONE->Text(), std::string("text"));
    }

private:
    // The work menu's items, as ToolButton12's drop-down offers them.
    static void SwitchTo(Mode mode) {
        if (mode == Mode::Encryption)
            Form1->Coder->Action()->trigger();
        else if (mode == Mode::Decryption)
            Form1->DeCoder->Action()->trigger();
    }

    static int MethodOf(const TRadioButton* button) {
        const int index = button->objectName().mid(QStringLiteral("RadioButton").size()).toInt();
        return index <= 4 ? index : index + 6;
    }

    std::unique_ptr<MainWindowFixture> m_windows;
};

QTEST_MAIN(MainWindowModesTest)
#include "MainWindowModesTest.moc"
