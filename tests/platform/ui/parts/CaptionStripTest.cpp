// SPDX-License-Identifier: MIT
#include "ui/parts/CaptionStrip.h"
#include "ui/controls/Form.h"
#include "ui/parts/CaptionedFrame.h"

#include <QImage>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// Pure colours that the pixel search below matches exactly.
const QColor navy(0, 0, 128);
const QColor grey(160, 160, 160);

// The bounding box of the pixels painted in exactly this colour.
QRect pixelsOf(const QImage& image, const QColor& color) {
    // An empty QRect united with each matching 1x1 rectangle grows into their bounding box; with
    // no match it stays empty, which the tests check with isEmpty.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Exact equality, so edge pixels blended with the background are not counted.
            if (image.pixelColor(x, y) == color) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

class CaptionStripTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The window asks for a client area of 231 by 70; the frame adds the caption strip around
        // it, and waiting until it is exposed makes geometry and grabs real.
        m_window = std::make_unique<TForm>();
        m_window->SetCaption(QStringLiteral("Настройки"));
        m_window->SetClientSize(231, 70);
        m_frame = new CaptionedFrame(m_window.get());
        m_window->move(100, 100);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void windowIsFramelessWithTheClientAreaBelowTheStrip() {
        QVERIFY(m_window->windowFlags().testFlag(Qt::FramelessWindowHint));
        CaptionStrip* strip = m_frame->caption();
        QCOMPARE(m_window->Client()->size(), QSize(231, 70));
        QVERIFY(strip->height() >= 20);
        QCOMPARE(strip->geometry().topLeft(), QPoint(1, 1));
        QCOMPARE(strip->geometry().bottom() + 1, m_window->Client()->geometry().top());
        // A one-pixel border on every side: the strip starts at (1,1), the client area sits right
        // below it, and e.g. a strip 20 high gives a window of 233 by 92.
        QCOMPARE(m_window->size(), QSize(231 + 2, 70 + strip->height() + 2));
    }

    void showsTheWindowTitleUnlessGivenItsOwnText() {
        CaptionStrip* strip = m_frame->caption();
        // The strip shows the window title and follows it when it changes, until setText gives the
        // strip its own text.
        QCOMPARE(strip->text(), QStringLiteral("Настройки"));
        m_window->setWindowTitle(QStringLiteral("Другое"));
        QCOMPARE(strip->text(), QStringLiteral("Другое"));
        strip->setText(QStringLiteral("Выберите режим работы..."));
        QCOMPARE(strip->text(), QStringLiteral("Выберите режим работы..."));
    }

    void textAtTheLeftVerticallyCentredInTheActiveColourOnlyWhileActive() {
        CaptionStrip* strip = m_frame->caption();
        // Navy for the active window, grey for the inactive one.
        strip->setTextColors(navy, grey);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Only the navy pixels are boxed; they must start within 8 pixels of the left and have
        // their centre within 2 pixels of the middle, e.g. a strip 20 high puts it between rows 8
        // and 12.
        const QRect text = pixelsOf(strip->grab().toImage(), navy);
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.left() <= 8, "text starts at the left end");
        QVERIFY(qAbs(text.center().y() - strip->height() / 2) <= 2);

        // Activating another window takes activation away; QTRY waits because the change arrives
        // asynchronously.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!m_window->isActiveWindow());
        const QImage inactive = strip->grab().toImage();
        // While inactive no navy is painted, only grey.
        QVERIFY(pixelsOf(inactive, navy).isEmpty());
        QVERIFY(!pixelsOf(inactive, grey).isEmpty());
    }

    void dragOnTheStripMovesTheWindow() {
        CaptionStrip* strip = m_frame->caption();
        const QPoint start = m_window->pos();
        // Press at (30,8) and release at (60,28) is a drag of (30,20); the window must move by the
        // same amount, which QTRY waits for since the move is applied asynchronously.
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(30, 8));
        QTest::mouseMove(strip, QPoint(60, 28));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(60, 28));
        QTRY_COMPARE(m_window->pos(), start + QPoint(30, 20));
    }

    void dragDoesNothingWhenTheStripMustNotMoveTheWindow() {
        CaptionStrip* strip = m_frame->caption();
        strip->setMovesWindow(false);
        const QPoint start = m_window->pos();
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(30, 8));
        QTest::mouseMove(strip, QPoint(60, 28));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(60, 28));
        // Pending events are run first, so a move the drag had caused would already be visible.
        QCoreApplication::processEvents();
        QCOMPARE(m_window->pos(), start);
    }

private:
    std::unique_ptr<TForm> m_window;
    CaptionedFrame* m_frame = nullptr;
};

QTEST_MAIN(CaptionStripTest)
#include "CaptionStripTest.moc"
