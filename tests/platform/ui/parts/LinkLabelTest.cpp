// SPDX-License-Identifier: MIT
#include "ui/parts/LinkLabel.h"
#include "support/RecordingLinkOpener.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Normal, hover and pressed colours, passed to setColors in that order in init.
const QColor black(0, 0, 0);
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);

QColor shownColor(const LinkLabel& label) {
    // The label keeps its current state's colour in the WindowText role of its palette.
    return label.palette().color(QPalette::WindowText);
}

bool painted(LinkLabel& label, const QColor& color) {
    // True as soon as one pixel of the grabbed label has exactly this colour.
    const QImage image = label.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class LinkLabelTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The recording opener keeps in opened each link the label opens.
        m_opener = std::make_unique<RecordingLinkOpener>();
        m_host = std::make_unique<QWidget>();
        m_host->resize(300, 120);
        // Something before the link takes the focus first, as the about window's close button does.
        m_before = new QPushButton(QStringLiteral("before"), m_host.get());
        m_label = new LinkLabel(m_host.get());
        m_label->setText(QStringLiteral("Написать письмо автору"));
        // Fitting the label to its text makes (5,5) fall inside it.
        m_label->adjustSize();
        m_label->move(40, 40);
        m_label->setTypeURL(TTypeURL::tuMailTo);
        m_label->setURLPath(QStringLiteral("author@example.org"));
        m_label->setColors(black, green, red);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
        // The pointer rests on the host at (5,5), away from the label at (40,40), so every test
        // starts unhovered.
        QTest::mouseMove(m_host.get(), QPoint(5, 5));
    }

    void cleanup() {
        // The host, and with it the label, goes before the opener.
        m_host.reset();
        m_opener.reset();
    }

    void looksLikeALink() {
        QVERIFY(m_label->font().bold());
        QVERIFY(!m_label->font().underline());
        QCOMPARE(shownColor(*m_label), black);
        QCOMPARE(m_label->cursor().shape(), Qt::PointingHandCursor);
        // A link is bold, underlined only while hovered, shows a pointing hand and paints no
        // background.
        QVERIFY(!m_label->autoFillBackground());
    }

    void hoverUnderlinesInTheSelectColourAndLeavingRestores() {
        QTest::mouseMove(m_label, QPoint(5, 5));
        // QTRY waits because the enter event reaches the label through the event queue.
        QTRY_VERIFY(m_label->font().underline());
        QCOMPARE(shownColor(*m_label), green);
        QVERIFY(m_label->font().bold());
        // The hover colour is really painted, not just set in the palette.
        QVERIFY(painted(*m_label, green));

        QTest::mouseMove(m_host.get(), QPoint(5, 5));
        QTRY_VERIFY(!m_label->font().underline());
        QCOMPARE(shownColor(*m_label), black);
        // Hovering alone opens nothing.
        QVERIFY(!m_opener->opened.size());
    }

    void pressShowsTheClickColourAndReleaseOverTheLabelOpensTheLink() {
        QTest::mouseMove(m_label, QPoint(5, 5));
        QTest::mousePress(m_label, Qt::LeftButton, {}, QPoint(5, 5));
        // Pressing shows red but opens nothing; the link opens only on release.
        QCOMPARE(shownColor(*m_label), red);
        QVERIFY(m_opener->opened.isEmpty());

        QTest::mouseRelease(m_label, Qt::LeftButton, {}, QPoint(6, 5));
        QCOMPARE(shownColor(*m_label), black);
        // Release at (6,5), still inside, opens the path behind a mailto: prefix once and returns
        // to black.
        QCOMPARE(m_opener->opened, QStringList{QStringLiteral("mailto:author@example.org")});
    }

    void releaseOutsideOpensNothing() {
        QTest::mouseMove(m_label, QPoint(5, 5));
        QTest::mousePress(m_label, Qt::LeftButton, {}, QPoint(5, 5));
        // The label holds the mouse while the button is down, so the release outside comes to it.
        const QPoint outside(-20, m_label->height() + 20);
        QTest::mouseMove(m_label, outside);
        QTest::mouseRelease(m_label, Qt::LeftButton, {}, outside);
        QTRY_COMPARE(shownColor(*m_label), black);
        QVERIFY(!m_label->font().underline());
        QVERIFY(m_opener->opened.isEmpty());
    }

    // Without a mouse: Tab reaches the link, which then shows as hovered, and Enter or Space opens it.
    void theKeyboardReachesAndOpensTheLink_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        // Return, keypad Enter and Space open the link; a letter does not.
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << false;
    }

    void theKeyboardReachesAndOpensTheLink() {
        QFETCH(int, key);
        QFETCH(bool, opens);
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
        // The button, made before the label, precedes it in the tab order and takes the focus
        // first.
        QCOMPARE(QApplication::focusWidget(), m_before);
        QTest::keyClick(m_before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_label);
        // Keyboard focus gives the label its hover look.
        QCOMPARE(shownColor(*m_label), green);
        QVERIFY(m_label->font().underline());
        QTest::keyClick(m_label, Qt::Key(key));
        QCOMPARE(m_opener->opened.size(), opens ? 1 : 0);
        // With only two focus widgets Tab wraps back to the button, and losing focus restores
        // black without underline.
        QTest::keyClick(m_label, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_before);
        QCOMPARE(shownColor(*m_label), black);
        QVERIFY(!m_label->font().underline());
    }

    void otherButtonsOpenNothing() {
        // Right and middle clicks open nothing.
        QTest::mouseClick(m_label, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseClick(m_label, Qt::MiddleButton, {}, QPoint(5, 5));
        QVERIFY(m_opener->opened.isEmpty());
    }

    void linkKinds_data() {
        QTest::addColumn<TTypeURL>("type");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("link");
        // A mail address gets the mailto: prefix; a web address passes unchanged, query included.
        QTest::newRow("mail") << TTypeURL::tuMailTo << "someone@example.org"
                              << "mailto:someone@example.org";
        QTest::newRow("web") << TTypeURL::tuURL << "https://example.org/give?x=1"
                             << "https://example.org/give?x=1";
    }

    void linkKinds() {
        QFETCH(TTypeURL, type);
        QFETCH(QString, path);
        QFETCH(QString, link);
        m_label->setTypeURL(type);
        m_label->setURLPath(path);
        // A full click at (5,5), pressed and released inside the label.
        QTest::mouseClick(m_label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(m_opener->opened, QStringList{link});
    }

private:
    std::unique_ptr<RecordingLinkOpener> m_opener;
    std::unique_ptr<QWidget> m_host;
    QPushButton* m_before = nullptr;
    LinkLabel* m_label = nullptr;
};

QTEST_MAIN(LinkLabelTest)
#include "LinkLabelTest.moc"
