// SPDX-License-Identifier: MIT
#include "app/dialogs/Unit3.h"

#include "support/RecordingLinkOpener.h"
#include "ui/controls/StdCtrls.h"
#include "ui/parts/Bevel.h"
#include "ui/parts/CaptionStrip.h"
#include "ui/parts/CaptionedFrame.h"
#include "ui/parts/LinkLabel.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <memory>

// Lets QColor serve as a data column type for the link rows.
Q_DECLARE_METATYPE(QColor)

namespace {

// The text colour a label is showing now, which the link labels change for hover and press.
QColor shownColor(const QWidget* label) {
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// The recording opener is made before TForm3 and destroyed after it. Its opened list is how the
// tests see which links the labels ask to open.
class Unit3Test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_opener = std::make_unique<RecordingLinkOpener>();
        m_form = std::make_unique<TForm3>();
    }

    void cleanup() {
        m_form.reset();
        m_opener.reset();
    }

    // The caption strip repeats Caption() and moves the window, since it has no system frame or
    // buttons.
    void windowIsAFramelessDialogWithItsCaption() {
        QCOMPARE(m_form->Caption(), QStringLiteral("О программе Voduvi"));
        QCOMPARE(m_form->Client()->size(), QSize(228, 162));
        const Qt::WindowFlags flags = m_form->windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QCOMPARE(m_form->Frame->caption()->text(), QStringLiteral("О программе Voduvi"));
        QVERIFY(m_form->Frame->caption()->movesWindow());
    }

    // The picture fills the control exactly: 228 by 65 in both geometry and image. Its top-left
    // pixel has red and blue above 240.
    void bannerFillsThePictureControl() {
        QCOMPARE(m_form->Image1->geometry(), QRect(0, 0, 228, 65));
        const QImage banner = m_form->Image1->pixmap().toImage();
        QCOMPARE(banner.size(), QSize(228, 65));
        QVERIFY(qRed(banner.pixel(0, 0)) > 240 && qBlue(banner.pixel(0, 0)) > 240);
    }

    void fixedControlsSitWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Bevel1") << "Bevel1" << QRect(1, 66, 225, 2);
        QTest::newRow("Bevel2") << "Bevel2" << QRect(1, 130, 225, 2);
        QTest::newRow("closer") << "closer" << QRect(149, 136, 75, 22);
    }

    void fixedControlsSitWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const auto* control = m_form->Client()->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
    }

    // "centre" is the designed left edge plus half the designed width. For example, Label1 passes
    // if x + width / 2.0 is within 1.0 of 113.0. Width and x may therefore differ from the design,
    // provided the text stays centred.
    void labelsShowTheirTextsCentredWhereDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("top");
        QTest::addColumn<double>("centre"); // left + width / 2 of the designed place
        QTest::newRow("Label1") << "Label1"
                                << "Автор: команда Voduvi, 2026" << 70 << 113.0;
        QTest::newRow("Label2") << "Label2"
                                << "Версия программы 1.0" << 84 << 114.5;
        QTest::newRow("LabelURL1") << "LabelURL1"
                                   << "Написать письмо автору" << 98 << 114.0;
        QTest::newRow("LabelURL2") << "LabelURL2"
                                   << "Пожертвовать за программу" << 112 << 114.0;
    }

    void labelsShowTheirTextsCentredWhereDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(int, top);
        QFETCH(double, centre);
        const auto* label = m_form->Client()->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->y(), top);
        QCOMPARE(label->height(), 13);
        QVERIFY(qAbs(label->x() + label->width() / 2.0 - centre) <= 1.0);
        // Fully visible: as wide as its text, and inside the window.
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
        // 228 is the client width checked in windowIsAFramelessDialogWithItsCaption.
        QVERIFY(label->x() >= 0 && label->geometry().right() < 228);
    }

    // Mail link: green on hover, red while pressed. Web link: the system hot-track colour on
    // hover, blue while pressed. Each row gives the one link a click should open.
    void linksLookAndOpenAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("hover");
        QTest::addColumn<QColor>("pressed");
        QTest::addColumn<QString>("link");
        QTest::newRow("mail") << "LabelURL1" << QColor(0, 128, 0) << QColor(255, 0, 0) << "mailto:voduvi@voduvi.org";
        QTest::newRow("web") << "LabelURL2" << LinkLabel::systemHotTrackColor() << QColor(0, 0, 255)
                             << "https://voduvi.org/donate";
    }

    // The label is black at rest, takes the hover colour and an underline when the mouse enters,
    // takes the pressed colour on press, and turns black again on release. The release opens
    // exactly one link.
    void linksLookAndOpenAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QColor, hover);
        QFETCH(QColor, pressed);
        QFETCH(QString, link);
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        auto* label = m_form->Client()->findChild<LinkLabel*>(name);
        QVERIFY(label != nullptr);
        QVERIFY(label->font().bold());
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(shownColor(label), QColor(0, 0, 0));

        QTest::mouseMove(label, QPoint(4, 4));
        // Retried because the hover colour follows the mouse-move event rather than the call
        // itself.
        QTRY_COMPARE(shownColor(label), hover);
        QVERIFY(label->font().underline());
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(shownColor(label), pressed);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(shownColor(label), QColor(0, 0, 0));
        QCOMPARE(m_opener->opened, QStringList{link});
    }

    // Each of the two runs hovers LabelURL1 before closing. Each reopening must show it black and
    // not underlined, with the designed size and texts unchanged.
    void closerEndsTheModalRunAndReopeningShowsItUnchanged() {
        for (int opening = 0; opening < 2; ++opening) {
            bool visibleWhileRunning = false;
            QTimer::singleShot(0, m_form.get(), [&] {
                visibleWhileRunning = m_form->isVisible();
                QTest::mouseMove(m_form->LabelURL1, QPoint(4, 4));
                QTest::mouseClick(m_form->closer, Qt::LeftButton);
            });
            m_form->ShowModal();
            QVERIFY(visibleWhileRunning);
            QVERIFY(!m_form->isVisible());
            QCOMPARE(shownColor(m_form->LabelURL1), QColor(0, 0, 0));
            QVERIFY(!m_form->LabelURL1->font().underline());
            QCOMPARE(m_form->Client()->size(), QSize(228, 162));
            QCOMPARE(m_form->Label2->text(), QStringLiteral("Версия программы 1.0"));
        }
        // Hovering alone never opens a link, so the opener has recorded nothing after both runs.
        QVERIFY(m_opener->opened.isEmpty());
    }

private:
    std::unique_ptr<RecordingLinkOpener> m_opener;
    std::unique_ptr<TForm3> m_form;
};

QTEST_MAIN(Unit3Test)
#include "Unit3Test.moc"
