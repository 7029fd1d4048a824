// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit4.h"

#include "support/MainWindowFixture.h"
#include "ui/Bevel.h"
#include "ui/CaptionStrip.h"
#include "ui/CaptionedFrame.h"

#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Tops of the main window's controls that follow the toolbar, and its client height.
QList<int> MainWindowLayout() {
    return {Form1->Label1->y(),    Form1->FieldONE->y(), Form1->FieldTWO->y(),     Form1->GroupBox3->y(),
            Form1->GroupBox4->y(), Form1->But->y(),      Form1->Client()->height()};
}

} // namespace

class Unit4Test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        m_form = std::make_unique<Tsetting>();
    }

    void cleanup() {
        m_form.reset();
        m_windows.reset();
    }

    void controlsAndTextsAsDesigned() {
        QCOMPARE(m_form->Caption(), QStringLiteral("Настройки"));
        QCOMPARE(m_form->Frame->caption()->text(), QStringLiteral("Настройки"));
        QCOMPARE(m_form->Client()->size(), QSize(264, 84));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!m_form->windowFlags().testFlag(Qt::WindowCloseButtonHint));

        QCOMPARE(m_form->ToolBarset->text(), QStringLiteral("Показывать панель упраления"));
        QCOMPARE(m_form->Fieldset->text(), QStringLiteral("Очистка полей при переходе в другой режим"));
        QVERIFY(m_form->ToolBarset->Checked());
        QVERIFY(!m_form->Fieldset->Checked());
        struct Place {
            const TCheckBox* box;
            int top;
            int designedWidth;
        };
        for (const Place& place : {Place{m_form->ToolBarset, 8, 185}, Place{m_form->Fieldset, 24, 249}}) {
            QCOMPARE(place.box->pos(), QPoint(8, place.top));
            QCOMPARE(place.box->height(), 17);
            QVERIFY(place.box->width() >= place.designedWidth);
            QVERIFY2(place.box->width() >= place.box->sizeHint().width(), "the caption is readable whole");
            QVERIFY(place.box->geometry().right() < 264);
        }
        QCOMPARE(m_form->Bevel1->geometry(), QRect(8, 48, 249, 2));
        QCOMPARE(m_form->BitBtn1->text(), QStringLiteral("Закрыть"));
        QCOMPARE(m_form->BitBtn1->geometry(), QRect(184, 56, 74, 22));
    }

    void draggingTheTitleBarDoesNotMoveTheDialog() {
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        CaptionStrip* strip = m_form->Frame->caption();
        const QPoint start = m_form->pos();
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(20, 6));
        QTest::mouseMove(strip, QPoint(80, 40));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(80, 40));
        QCoreApplication::processEvents();
        QCOMPARE(m_form->pos(), start);
    }

    void toolBarCheckBoxHidesAndShowsTheToolBarAndMovesTheControls() {
        const QList<int> shown{25, 39, 141, 33, 121, 215, 245};
        const QList<int> hidden{0, 14, 116, 8, 96, 190, 220};
        QCOMPARE(MainWindowLayout(), shown);
        const int lefts[] = {Form1->Label1->x(), Form1->FieldONE->x(), Form1->But->x()};

        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        QTest::mouseClick(m_form->ToolBarset, Qt::LeftButton);
        QVERIFY(!m_form->ToolBarset->Checked());
        QVERIFY(Form1->ToolBar1->isHidden());
        QCOMPARE(MainWindowLayout(), hidden);
        QCOMPARE(Form1->ToolBar1->y(), 0);

        QTest::mouseClick(m_form->ToolBarset, Qt::LeftButton);
        QVERIFY(!Form1->ToolBar1->isHidden());
        QCOMPARE(MainWindowLayout(), shown);
        const int leftsAfter[] = {Form1->Label1->x(), Form1->FieldONE->x(), Form1->But->x()};
        QVERIFY(std::equal(std::begin(lefts), std::end(lefts), std::begin(leftsAfter)));
    }

    void fieldCheckBoxChangesNothingAtOnce() {
        const QList<int> before = MainWindowLayout();
        Form1->FieldONE->SetText("text");
        QTest::mouseClick(m_form->Fieldset, Qt::LeftButton);
        QVERIFY(m_form->Fieldset->Checked());
        QCOMPARE(Form1->FieldONE->Text(), std::string("text"));
        QCOMPARE(MainWindowLayout(), before);
    }

    void closeButtonEndsTheModalRunAndTheSettingsStayForTheNextOpening() {
        QTimer::singleShot(0, m_form.get(), [this] {
            QTest::mouseClick(m_form->Fieldset, Qt::LeftButton);
            QTest::mouseClick(m_form->ToolBarset, Qt::LeftButton);
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(!m_form->isVisible());

        bool fieldsetOnReopening = false;
        bool toolBarsetOnReopening = true;
        QTimer::singleShot(0, m_form.get(), [&] {
            fieldsetOnReopening = m_form->Fieldset->Checked();
            toolBarsetOnReopening = m_form->ToolBarset->Checked();
            QTest::mouseClick(m_form->BitBtn1, Qt::LeftButton);
        });
        m_form->ShowModal();
        QVERIFY(fieldsetOnReopening);
        QVERIFY(!toolBarsetOnReopening);
        QVERIFY(!m_form->isVisible());
        QVERIFY(Form1->ToolBar1->isHidden());
    }

private:
    std::unique_ptr<MainWindowFixture> m_windows;
    std::unique_ptr<Tsetting> m_form;
};

QTEST_MAIN(Unit4Test)
#include "Unit4Test.moc"
