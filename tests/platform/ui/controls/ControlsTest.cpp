// SPDX-License-Identifier: MIT
#include "ui/controls/Form.h"
#include "ui/controls/StdCtrls.h"
#include "ui/services/Application.h"

#include "ui/testing/FakePrompts.h"

#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <vector>

// Where a click on a radio button lands: on its round indicator.
constexpr QPoint kIndicator(7, 8);

// Radio groups, buttons and forms as the windows rely on them.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test; the TApplication member lives as long as the test object, so
    // every form made in init shares it.
    void initTestCase() { m_application.SetTitle(QStringLiteral("Voduvi")); }

    // Before each test, builds a fresh 200×200 form with two group boxes stacked 100 pixels apart,
    // each holding two radio buttons. The index is group * 2 + i, so buttons 0 and 1 share the
    // first box and 2 and 3 the second. Each button's OnClick records its sender in m_clicks.
    void init() {
        m_form = std::make_unique<TForm>();
        m_form->SetClientSize(200, 200);
        // Cleared here because cleanup resets only m_radio and the form.
        m_clicks.clear();
        for (int group = 0; group < 2; ++group) {
            auto* box = new TGroupBox(m_form->Client(), QStringLiteral("Group%1").arg(group));
            box->setGeometry(0, group * 100, 200, 100);
            for (int i = 0; i < 2; ++i) {
                auto* button = new TRadioButton(box, QStringLiteral("Radio%1").arg(group * 2 + i));
                // The buttons sit at y 16 and 36 inside their box and are 17 pixels high, so
                // kIndicator (7, 8) falls inside each one.
                button->setGeometry(8, 16 + i * 20, 150, 17);
                button->SetCaption(QStringLiteral("%1 способ").arg(i + 1));
                button->OnClick = [this](QObject* sender) { m_clicks.push_back(static_cast<TRadioButton*>(sender)); };
                m_radio.push_back(button);
            }
        }
        // QTest's mouse and key events need a shown, exposed window.
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // m_radio is emptied before the form goes, because its pointers refer to widgets created under
    // the form.
    void cleanup() {
        m_radio.clear();
        m_form.reset();
    }

    // Button 2 is checked first so the test can show that the first group's clicks leave the
    // second group alone. The clear drops the click that SetChecked records, as the code-checking
    // test shows.
    void clickCheckedButtonRunsItsHandlerAndUnchecksItsGroupOnly() {
        m_radio[2]->SetChecked(true);
        m_clicks.clear();
        QTest::mouseClick(m_radio[0], Qt::LeftButton, {}, kIndicator);
        QTest::mouseClick(m_radio[1], Qt::LeftButton, {}, kIndicator);
        QCOMPARE(m_clicks, (std::vector<TRadioButton*>{m_radio[0], m_radio[1]}));
        QVERIFY(!m_radio[0]->Checked());
        QVERIFY(m_radio[1]->Checked());
        QVERIFY(m_radio[2]->Checked());
    }

    // The first click checks button 0 and is recorded; the second lands on a checked button and
    // records nothing, giving a count of 1.
    void clickOnACheckedButtonDoesNothing() {
        QTest::mouseClick(m_radio[0], Qt::LeftButton, {}, kIndicator);
        QTest::mouseClick(m_radio[0], Qt::LeftButton, {}, kIndicator);
        QVERIFY(m_radio[0]->Checked());
        QCOMPARE(m_clicks.size(), 1u);
    }

    // Trace: two checks of button 1 record one click, and unchecking it records none. Checking
    // button 0 records the second click, and unchecking it records none, so the total is 2.
    // Unchecking by code can leave a group with nothing checked.
    void checkingByCodeRunsTheHandlerUncheckingDoesNot() {
        m_radio[1]->SetChecked(true);
        m_radio[1]->SetChecked(true);
        QCOMPARE(m_clicks, (std::vector<TRadioButton*>{m_radio[1]}));
        m_radio[1]->SetChecked(false);
        QVERIFY(!m_radio[1]->Checked());
        m_radio[0]->SetChecked(true);
        m_radio[0]->SetChecked(false);
        QCOMPARE(m_clicks.size(), 2u);
        QVERIFY(!m_radio[0]->Checked() && !m_radio[1]->Checked());
    }

    void disabledButtonIgnoresClicks() {
        m_radio[0]->setEnabled(false);
        QTest::mouseClick(m_radio[0], Qt::LeftButton, {}, kIndicator);
        QVERIFY(!m_radio[0]->Checked());
        QVERIFY(m_clicks.empty());
    }

    // While the button is disabled, neither Click() nor a real mouse click runs OnClick. Once it
    // is enabled, each runs it once, giving 2.
    void pushButtonClickRunsOnlyWhenEnabled() {
        auto* button = new TButton(m_form->Client(), QStringLiteral("But"));
        int clicks = 0;
        button->OnClick = [&](QObject*) { ++clicks; };
        button->setEnabled(false);
        button->Click();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        button->setEnabled(true);
        button->Click();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
    }

    // SetItemIndex from code runs no OnChange. The handler reads ItemIndex, so it sees the new
    // index: going up from 2 records 1, then 0.
    void comboBoxRunsOnChangeForTheUsersChoiceOnly() {
        auto* box = new TComboBox(m_form->Client(), QStringLiteral("Combo"));
        box->addItems({QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")});
        box->show();
        std::vector<int> changes;
        box->OnChange = [&](QObject* sender) { changes.push_back(static_cast<TComboBox*>(sender)->ItemIndex()); };
        box->SetItemIndex(2);
        QCOMPARE(box->ItemIndex(), 2);
        QVERIFY(changes.empty());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up);
        QTest::keyClick(box, Qt::Key_Up); // already the first: no change
        QCOMPARE(changes, (std::vector<int>{1, 0}));
        QVERIFY(!box->isEditable());
    }

    // The zero-delay timer fires inside ShowModal's event loop, so the lambda sees the dialog
    // while it is modal and visible. SetModalResult then ends the loop and hides the dialog.
    void showModalReturnsTheModalResult() {
        TForm dialog;
        bool modalWhileRunning = false;
        bool visibleWhileRunning = false;
        QTimer::singleShot(0, &dialog, [&] {
            modalWhileRunning = dialog.IsModal();
            visibleWhileRunning = dialog.isVisible();
            dialog.SetModalResult(mrOk);
        });
        QCOMPARE(dialog.ShowModal(), mrOk);
        QVERIFY(modalWhileRunning);
        QVERIFY(visibleWhileRunning);
        QVERIFY(!dialog.isVisible());
    }

    // Trace: close() is refused (ask 1). SetModalResult(mrOk) also asks (ask 2); it is refused, so
    // the result falls back to mrNone and the dialog stays visible. The last close() is allowed
    // (ask 3), and with no result set, ShowModal returns mrCancel.
    void closeQueryCanRefuse() {
        TForm dialog;
        bool allow = false;
        int asked = 0;
        dialog.OnCloseQuery = [&](QObject*, bool& canClose) {
            ++asked;
            canClose = allow;
        };
        bool visibleAfterRefusal = false;
        // Starts at mrOk so that reading mrNone proves the refused result was reset.
        int resultAfterRefusal = mrOk;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.close();
            dialog.SetModalResult(mrOk);
            visibleAfterRefusal = dialog.isVisible();
            resultAfterRefusal = dialog.ModalResult();
            allow = true;
            dialog.close();
        });
        QCOMPARE(dialog.ShowModal(), mrCancel);
        QVERIFY(visibleAfterRefusal);
        QCOMPARE(resultAfterRefusal, mrNone);
        QCOMPARE(asked, 3);
    }

    // Both Qt's close() and the form's Close() go through OnCloseQuery.
    void closingANormalFormAsksToo() {
        bool allow = false;
        m_form->OnCloseQuery = [&](QObject*, bool& canClose) { canClose = allow; };
        m_form->close();
        QVERIFY(m_form->isVisible());
        allow = true;
        m_form->Close();
        QVERIFY(!m_form->isVisible());
    }

    void captionAndClientSize() {
        m_form->SetCaption(QStringLiteral("Voduvi"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Voduvi"));
        QCOMPARE(m_form->Client()->size(), QSize(200, 200));
    }

private:
    // Declared before m_form, so it is destroyed after any remaining form.
    TApplication m_application;
    std::unique_ptr<TForm> m_form;
    std::vector<TRadioButton*> m_radio;
    std::vector<TRadioButton*> m_clicks;
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
