// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit2.h"

#include "support/MainWindowFixture.h"
#include "support/ModeStates.h"
#include "ui/parts/Bevel.h"
#include "ui/parts/CaptionStrip.h"
#include "ui/parts/CaptionedFrame.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Every target in the main window that the chosen mode writes, and whether both fields are empty.
QStringList MainWindowState() {
    // Adds one line to ModeState's list. It is "fields empty=1" only when both the upper and the
    // lower field are empty, otherwise "fields empty=0".
    return ModeState(*Form1) << QStringLiteral("fields empty=") +
                                    (Form1->FieldONE->IsEmpty() && Form1->FieldTWO->IsEmpty() ? "1" : "0");
}

} // namespace

// The fixture is built before TForm2 and destroyed after it, so Form1 exists whenever the start
// button applies a mode to it.
class Unit2Test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        m_form = std::make_unique<TForm2>();
    }

    void cleanup() {
        m_form.reset();
        m_windows.reset();
    }

    // Checks the designed texts and geometry, the navy (0, 0, 128) text of the start button, the
    // bold font on all three controls, and the starting state: neither mode checked and the start
    // button disabled.
    void controlsAndTextsAsDesigned() {
        QCOMPARE(m_form->Caption(), QStringLiteral("Выберите режим работы"));
        QCOMPARE(m_form->Client()->size(), QSize(231, 70));
        QCOMPARE(m_form->Coder->text(), QStringLiteral("Шифрование"));
        QCOMPARE(m_form->Coder->geometry(), QRect(8, 8, 105, 17));
        QCOMPARE(m_form->DeCoder->text(), QStringLiteral("Дешифрование"));
        QCOMPARE(m_form->DeCoder->geometry(), QRect(112, 8, 113, 17));
        QCOMPARE(m_form->Bevel1->geometry(), QRect(8, 32, 217, 2));
        QCOMPARE(m_form->Button1->text(), QStringLiteral("Начать работу"));
        QCOMPARE(m_form->Button1->geometry(), QRect(66, 40, 101, 24));
        QCOMPARE(m_form->Button1->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 128));
        for (const QWidget* bold : {static_cast<QWidget*>(m_form->Coder), static_cast<QWidget*>(m_form->DeCoder),
                                    static_cast<QWidget*>(m_form->Button1)})
            QVERIFY(bold->font().bold());
        QVERIFY(!m_form->Coder->Checked() && !m_form->DeCoder->Checked());
        QVERIFY(!m_form->Button1->isEnabled());
        // Each caption is readable whole.
        for (const QAbstractButton* button :
             {static_cast<QAbstractButton*>(m_form->Coder), static_cast<QAbstractButton*>(m_form->DeCoder),
              static_cast<QAbstractButton*>(m_form->Button1)})
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
    }

    // The strip's text differs from Caption() by a trailing "...". Only the active text colour is
    // navy.
    void titleBarShowsItsOwnTextInBoldNavyWithoutButtons() {
        const CaptionStrip* strip = m_form->Frame->caption();
        QCOMPARE(strip->text(), QStringLiteral("Выберите режим работы..."));
        QVERIFY(strip->textFont().bold());
        QCOMPARE(strip->activeTextColor(), QColor(0, 0, 128));
        QVERIFY(strip->inactiveTextColor() != QColor(0, 0, 128));
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    }

    // Once either mode has been checked, switching to the other leaves the start button enabled.
    void pickingAModeEnablesTheStartButtonForGood() {
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTest::mouseClick(m_form->Coder, Qt::LeftButton);
        QVERIFY(m_form->Coder->Checked());
        QVERIFY(m_form->Button1->isEnabled());
        QTest::mouseClick(m_form->DeCoder, Qt::LeftButton);
        QVERIFY(m_form->DeCoder->Checked() && !m_form->Coder->Checked());
        QVERIFY(m_form->Button1->isEnabled());
    }

    // The timer body runs inside ShowModal's event loop. It tries three closes: Close, close and a
    // modal result of mrCancel. processEvents lets any queued close take effect before visibility
    // is read. Choosing Coder and pressing Button1 is then the only exit; without it, ShowModal
    // would not return.
    void everyCloseBeforeTheStartButtonIsRefused() {
        bool visibleAfterCloses = false;
        bool mayCloseAfterCloses = true;
        QTimer::singleShot(0, m_form.get(), [&] {
            m_form->Close(); // a close command
            m_form->close(); // the window manager's close (Alt+F4, a close message)
            m_form->SetModalResult(mrCancel);
            QCoreApplication::processEvents();
            visibleAfterCloses = m_form->isVisible();
            mayCloseAfterCloses = m_form->MayClose();
            // Now the only way out.
            QTest::mouseClick(m_form->Coder, Qt::LeftButton);
            QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(visibleAfterCloses);
        QVERIFY(!mayCloseAfterCloses);
        QVERIFY(!m_form->isVisible());
        // MayClose turns true only after the start button has been pressed.
        QVERIFY(m_form->MayClose());
    }

    // ExpectedModeState gets the opposite of the decryption flag: true for the encoding row and
    // false for the decryption row. Both rows expect both fields to be empty.
    void startButtonAppliesTheChosenMode_data() {
        QTest::addColumn<bool>("decryption");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("Шифрование") << false << (ExpectedModeState(true) << "fields empty=1");
        QTest::newRow("Дешифрование") << true << (ExpectedModeState(false) << "fields empty=1");
    }

    void startButtonAppliesTheChosenMode() {
        QFETCH(bool, decryption);
        QFETCH(QStringList, expected);
        // Clicking the other mode first shows that only the mode checked when Button1 is pressed
        // is applied.
        QTimer::singleShot(0, m_form.get(), [this, decryption] {
            // The other mode first: only the one checked at the press counts.
            QTest::mouseClick(decryption ? m_form->Coder : m_form->DeCoder, Qt::LeftButton);
            QTest::mouseClick(decryption ? m_form->DeCoder : m_form->Coder, Qt::LeftButton);
            QTest::mouseClick(m_form->Button1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(!m_form->isVisible());
        // Compares every mode target in Form1 and the empty-fields line with what the chosen mode
        // should leave.
        QCOMPARE(MainWindowState(), expected);
    }

private:
    std::unique_ptr<MainWindowFixture> m_windows;
    std::unique_ptr<TForm2> m_form;
};

QTEST_MAIN(Unit2Test)
#include "Unit2Test.moc"
