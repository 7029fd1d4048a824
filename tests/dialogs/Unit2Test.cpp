// SPDX-License-Identifier: MIT
#include "Unit2.h"

#include "Bevel.h"
#include "CaptionStrip.h"
#include "CaptionedFrame.h"
#include "MainWindowFixture.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Expected filters in the "description|pattern" form the dialogs' Filter() returns; the two modes
// swap which of these the open and save dialogs get.
const QString textFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt");
const QString encodedFilter = QStringLiteral("Зашифрованные файлы (*.vuz)|*.vuz");

// Every target in the main window that the chosen mode writes, read back as "target=value" lines.
QStringList MainWindowState() {
    QStringList state;
    // Booleans become "1" or "0" so the lines match literal expectations such as "Coder=1".
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The order of this array fixes the order of the first eight lines, which must follow
    // GroupState's RadioButton1 to RadioButton8 order, because QCOMPARE on a QStringList compares
    // element by element.
    const TRadioButton* buttons[] = {Form1->RadioButton1, Form1->RadioButton2, Form1->RadioButton3,
                                     Form1->RadioButton4, Form1->RadioButton5, Form1->RadioButton6,
                                     Form1->RadioButton7, Form1->RadioButton8};
    for (const TRadioButton* button : buttons)
        state << button->objectName() + QStringLiteral(" enabled=") + flag(button->isEnabled()) +
                     QStringLiteral(" checked=") + flag(button->Checked());
    // MethodCode is a global and is read directly, not through Form1.
    state << QStringLiteral("MethodCode=%1").arg(MethodCode) << QStringLiteral("But=") + Form1->But->Caption()
          << QStringLiteral("Coder=") + flag(Form1->Coder->Checked())
          << QStringLiteral("DeCoder=") + flag(Form1->DeCoder->Checked())
          << QStringLiteral("OpenDialog1=") + Form1->OpenDialog1->Filter() + QStringLiteral(" / ") +
                 Form1->OpenDialog1->Title()
          << QStringLiteral("Label1=") + Form1->Label1->Caption() << QStringLiteral("N3=") + Form1->N3->Caption()
          << QStringLiteral("N6=") + Form1->N6->Caption() << QStringLiteral("ToolButton3=") + Form1->ToolButton3->Hint()
          << QStringLiteral("ToolButton4=") + Form1->ToolButton4->Hint()
          << QStringLiteral("SaveDialog1=") + Form1->SaveDialog1->Filter() + QStringLiteral(" / ") +
                 Form1->SaveDialog1->Title()
          << QStringLiteral("SaveDialog2=") + Form1->SaveDialog2->Filter() + QStringLiteral(" / ") +
                 Form1->SaveDialog2->Title()
          << QStringLiteral("RB=") + flag(Form1->RB->Checked())
          << QStringLiteral("fields empty=") + flag(Form1->FieldONE->IsEmpty() && Form1->FieldTWO->IsEmpty());
    return state;
}

// Builds the eight radio-button lines that MainWindowState should yield for a mode: buttons 1 to 4
// form the encryption group and 5 to 8 the decryption group. Only the chosen group is enabled, and
// only its first button is checked. With encryptionEnabled false, i=5 gives enabled=1 checked=1,
// and i=1 gives enabled=0 checked=0.
QStringList GroupState(bool encryptionEnabled) {
    QStringList state;
    for (int i = 1; i <= 8; ++i) {
        const bool inEncryption = i <= 4;
        const bool enabled = inEncryption == encryptionEnabled;
        const bool checked = (encryptionEnabled && i == 1) || (!encryptionEnabled && i == 5);
        // The text must match MainWindowState character for character, so the buttons' object
        // names must be RadioButton1 to RadioButton8.
        state << QStringLiteral("RadioButton%1 enabled=%2 checked=%3").arg(i).arg(enabled ? 1 : 0).arg(checked ? 1 : 0);
    }
    return state;
}

} // namespace

class Unit2Test : public QObject {
    Q_OBJECT

private slots:
    // Each test function gets a new fixture and dialog. The fixture comes first and goes last, so
    // Form1 exists for the whole life of the dialog, whose start button writes into it.
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        m_form = std::make_unique<TForm2>();
    }

    // Reverse order of init: the dialog goes before the main window fixture.
    void cleanup() {
        m_form.reset();
        m_windows.reset();
    }

    void controlsAndTextsAsDesigned() {
        QCOMPARE(m_form->Caption(), QStringLiteral("Выберите режим работы"));
        // The client area size, not the outer frame, is compared against the designed 231 by 70.
        QCOMPARE(m_form->Client()->size(), QSize(231, 70));
        QCOMPARE(m_form->Coder->text(), QStringLiteral("Шифрование"));
        QCOMPARE(m_form->Coder->geometry(), QRect(8, 8, 105, 17));
        QCOMPARE(m_form->DeCoder->text(), QStringLiteral("Дешифрование"));
        QCOMPARE(m_form->DeCoder->geometry(), QRect(112, 8, 113, 17));
        QCOMPARE(m_form->Bevel1->geometry(), QRect(8, 32, 217, 2));
        QCOMPARE(m_form->Button1->text(), QStringLiteral("Начать работу"));
        QCOMPARE(m_form->Button1->geometry(), QRect(66, 40, 101, 24));
        // The start button's text is navy in the active palette.
        QCOMPARE(m_form->Button1->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
        for (const QWidget* bold : {static_cast<QWidget*>(m_form->Coder), static_cast<QWidget*>(m_form->DeCoder),
                                    static_cast<QWidget*>(m_form->Button1)})
            QVERIFY(bold->font().bold());
        // No mode is chosen when the dialog opens, which is why the start button below starts
        // disabled.
        QVERIFY(!m_form->Coder->Checked() && !m_form->DeCoder->Checked());
        QVERIFY(!m_form->Button1->isEnabled());
        // Each caption is readable whole.
        for (const QAbstractButton* button :
             {static_cast<QAbstractButton*>(m_form->Coder), static_cast<QAbstractButton*>(m_form->DeCoder),
              static_cast<QAbstractButton*>(m_form->Button1)})
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }

    void titleBarShowsItsOwnTextInBoldNavyWithoutButtons() {
        // The frame's own caption strip carries a text with trailing dots, which differs from the
        // window Caption checked in the previous test.
        const CaptionStrip* strip = m_form->Frame->caption();
        QCOMPARE(strip->text(), QStringLiteral("Выберите режим работы..."));
        QVERIFY(strip->textFont().bold());
        QCOMPARE(strip->activeTextColor(), QColor(0, 0, 128));
        // The inactive colour must differ from navy, so the strip shows whether the dialog is
        // active.
        QVERIFY(strip->inactiveTextColor() != QColor(0, 0, 128));
        const Qt::WindowFlags flags = m_form->windowFlags();
        // The window is frameless, so the strip is its only title bar, and it offers neither a
        // close button nor a system menu.
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    }

    void pickingAModeEnablesTheStartButtonForGood() {
        m_form->Show();
        // mouseClick needs the widget on screen, so the test waits until the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTest::mouseClick(m_form->Coder, Qt::LeftButton);
        QVERIFY(m_form->Coder->Checked());
        QVERIFY(m_form->Button1->isEnabled());
        QTest::mouseClick(m_form->DeCoder, Qt::LeftButton);
        // Coder and DeCoder exclude each other, and switching modes leaves the start button
        // enabled.
        QVERIFY(m_form->DeCoder->Checked() && !m_form->Coder->Checked());
        QVERIFY(m_form->Button1->isEnabled());
    }

    void everyCloseBeforeTheStartButtonIsRefused() {
        // ShowModal blocks until the dialog closes, so the checks run from a zero-delay timer that
        // fires inside the modal event loop once the dialog is up.
        QTimer::singleShot(0, m_form.get(), [this] {
            m_form->Close(); // a close command
            m_form->close(); // the window manager's close (Alt+F4, a close message)
            m_form->SetModalResult(mrCancel);
            // Lets any queued close request be handled before visibility is checked.
            QCoreApplication::processEvents();
            QVERIFY(m_form->isVisible());
            QVERIFY(!m_form->MayClose());
            // Now the only way out.
            QTest::mouseClick(m_form->Coder, Qt::LeftButton);
            // Pressing start after choosing a mode is what ends the modal loop; without these
            // clicks ShowModal would never return.
            QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_form->MayClose());
    }

    // Each row gives the mode to choose and the whole MainWindowState list expected once start is
    // pressed.
    void startButtonAppliesTheChosenMode_data() {
        QTest::addColumn<bool>("decryption");
        QTest::addColumn<QStringList>("expected");

        // The radio-button lines come first, because MainWindowState lists the radio buttons
        // before everything else.
        QStringList encryption = GroupState(true);
        encryption << "MethodCode=1"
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
                   << "RB=0"
                   << "fields empty=1";
        // The row is named after the mode's caption; decryption is false here.
        QTest::newRow("Шифрование") << false << encryption;

        QStringList decryption = GroupState(false);
        decryption << "MethodCode=11"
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
                   << "RB=1"
                   << "fields empty=1";
        QTest::newRow("Дешифрование") << true << decryption;
    }

    void startButtonAppliesTheChosenMode() {
        QFETCH(bool, decryption);
        QFETCH(QStringList, expected);
        QTimer::singleShot(0, m_form.get(), [this, decryption] {
            // The other mode first: only the one checked at the press counts.
            QTest::mouseClick(decryption ? m_form->Coder : m_form->DeCoder, Qt::LeftButton);
            QTest::mouseClick(decryption ? m_form->DeCoder : m_form->Coder, Qt::LeftButton);
            QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(!m_form->isVisible());
        // The whole list is compared in order, so one wrong target names the first differing line.
        QCOMPARE(MainWindowState(), expected);
    }

    void mainWindowReadsTheSameAsAfterItsOwnModeSwitch_data() {
        QTest::addColumn<bool>("decryption");
        QTest::newRow("Шифрование") << false;
        QTest::newRow("Дешифрование") << true;
    }

    // The result of the chooser must match what Form1's own Coder or DeCoder item produces for the
    // same mode.
    void mainWindowReadsTheSameAsAfterItsOwnModeSwitch() {
        QFETCH(bool, decryption);
        (decryption ? m_form->DeCoder : m_form->Coder)->SetChecked(true);
        // Click() is called directly on the hidden dialog, so no modal loop or timer is needed.
        m_form->Button1->Click();
        const QStringList afterChooser = MainWindowState();

        (decryption ? Form1->DeCoder : Form1->Coder)->Click();
        // Form1's own mode switch must leave every recorded target exactly as the chooser left it.
        QCOMPARE(MainWindowState(), afterChooser);
    }

private:
    // Destroyed explicitly in cleanup. Declared before m_form, so the default destruction order
    // would also take the dialog down first.
    std::unique_ptr<MainWindowFixture> m_windows;
    std::unique_ptr<TForm2> m_form;
};

// Creates the application object and runs every private slot as a test, with init and cleanup
// around each.
QTEST_MAIN(Unit2Test)
#include "Unit2Test.moc"
