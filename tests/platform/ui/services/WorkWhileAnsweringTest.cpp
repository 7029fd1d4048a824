// SPDX-License-Identifier: MIT
#include "ui/services/WorkWhileAnswering.h"

#include "ui/controls/Memo.h"
#include "ui/services/FieldFilling.h"
#include "ui/textfield/AnsiTextView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

Q_DECLARE_METATYPE(std::function<void(QWidget*)>)

namespace {

constexpr std::size_t kBig = kWorkBesideFrom;

// The work's own window, while it shows.
QWidget* ProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("WorkProgress") && widget->isVisible())
            return widget;
    return nullptr;
}

// Work that goes on until it is stopped, or gives up after a while so that a failing test ends.
void WorkUntilStopped(TWorkProgress& progress) {
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t step = 0; !progress.Stopped(); ++step) {
        progress.Set(step % 100, 100);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
            throw std::runtime_error("never stopped");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

// Work on big texts runs beside the window's thread, shows its progress when it lasts, and stops
// as the user asks; small work runs at once as before.
class WorkWhileAnsweringTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("Voduvi"));
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new QLineEdit(m_window.get());
        m_memo = new TMemo(m_window.get(), QStringLiteral("Field"));
        layout->addWidget(m_edit);
        layout->addWidget(m_memo);
        m_window->resize(400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_edit->setFocus();
    }

    void cleanup() { m_window.reset(); }

    void smallWorkRunsAtOnceOnTheWindowsThread() {
        const std::thread::id here = std::this_thread::get_id();
        std::thread::id ranOn;
        QVERIFY(RunWhileAnswering(m_window.get(), QStringLiteral("Работаю"), kBig - 1,
                                  [&](TWorkProgress&) { ranOn = std::this_thread::get_id(); }));
        QVERIFY(ranOn == here);
    }

    // The window's events go on while the work waits for one of them: a timer that fires on the
    // window's thread is what lets the work end.
    void bigWorkRunsBesideWhileTheWindowAnswers() {
        std::atomic<bool> timerFired{false};
        QTimer::singleShot(50, m_window.get(), [&] { timerFired = true; });
        std::thread::id ranOn;
        QVERIFY(RunWhileAnswering(m_window.get(), QStringLiteral("Работаю"), kBig, [&](TWorkProgress&) {
            ranOn = std::this_thread::get_id();
            // On the window's thread the timer could never fire: the wait ends, and the test fails.
            const auto start = std::chrono::steady_clock::now();
            while (!timerFired && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
        QVERIFY(timerFired);
        QVERIFY(ranOn != std::this_thread::get_id());
        QVERIFY(!ProgressWindow());
    }

    void stopping_data() {
        QTest::addColumn<std::function<void(QWidget*)>>("stop");
        QTest::newRow("Esc") << std::function<void(QWidget*)>(
            [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        QTest::newRow("Esc in the progress window")
            << std::function<void(QWidget*)>([](QWidget*) { QTest::keyClick(ProgressWindow(), Qt::Key_Escape); });
        QTest::newRow("the Стоп button") << std::function<void(QWidget*)>([](QWidget*) {
            auto* button = ProgressWindow()->findChild<QPushButton*>(QStringLiteral("StopButton"));
            QCOMPARE(button->text(), QStringLiteral("Стоп"));
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QTest::newRow("Space on the Стоп button, which has the focus") << std::function<void(QWidget*)>(
            [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); });
        QTest::newRow("closing the window") << std::function<void(QWidget*)>([](QWidget* window) { window->close(); });
    }

    // Work that lasts shows its window after a quarter of a second; each way of stopping ends the
    // work, the caller hears that it was stopped, and the progress window goes.
    void stopping() {
        QFETCH(std::function<void(QWidget*)>, stop);
        bool shown = false;
        QTimer::singleShot(600, m_window.get(), [&] {
            shown = ProgressWindow() != nullptr;
            if (shown)
                stop(m_window.get());
        });
        QTimer::singleShot(3000, m_window.get(), [&] {
            if (ProgressWindow()) // a stop that did not reach the work: end it so that the test ends
                ProgressWindow()->findChild<QPushButton*>()->click();
        });
        QVERIFY(!RunWhileAnswering(m_window.get(), QStringLiteral("Работаю"), kBig, WorkUntilStopped));
        QVERIFY(shown);
        QVERIFY(!ProgressWindow());
    }

    // Keys and clicks meant for the window wait until the work ends: none of them reaches it.
    void otherInputIsSetAside() {
        QTimer::singleShot(100, m_window.get(), [&] {
            QTest::keyClicks(m_edit, QStringLiteral("abc"));
            QTest::mouseClick(m_memo, Qt::LeftButton);
            QTest::keyClick(m_window.get(), Qt::Key_Escape);
        });
        QVERIFY(!RunWhileAnswering(m_window.get(), QStringLiteral("Работаю"), kBig, WorkUntilStopped));
        QCOMPARE(m_edit->text(), QString());
        QVERIFY(m_edit->hasFocus());
    }

    void anErrorOfTheWorkReachesTheCaller() {
        bool raised = false;
        try {
            RunWhileAnswering(m_window.get(), QStringLiteral("Работаю"), kBig,
                              [](TWorkProgress&) { throw std::length_error("Text exceeds memo capacity"); });
        } catch (const std::length_error& error) {
            raised = QString::fromUtf8(error.what()) == QStringLiteral("Text exceeds memo capacity");
        }
        QVERIFY(raised);
    }

    // A big text made beside: the field shows it, laid out as the field lays out a text itself, and
    // tells of the change once; stopped, the field keeps its text.
    void aFieldFilledBeside() {
        int changes = 0;
        m_memo->OnChange = [&](QObject*) { ++changes; };
        std::string text;
        for (int line = 0; text.size() < kBig + 1000; ++line)
            text += "word " + std::to_string(line) + (line % 7 == 0 ? "\r\n" : " ");
        QVERIFY(FillFieldWhileAnswering(m_window.get(), m_memo, QStringLiteral("Работаю"), text.size(),
                                        [&](TWorkProgress&) { return text; }));
        QCOMPARE(changes, 1);
        QVERIFY(m_memo->Text() == text);
        const auto* view = m_memo->findChild<AnsiTextView*>();
        WrapLayout own = view->emptyLayout();
        own.layout(text);
        QCOMPARE(view->layout().lineCount(), own.lineCount());
        QCOMPARE(view->layout().lineStart(own.lineCount() - 1), own.lineStart(own.lineCount() - 1));

        QTimer::singleShot(400, m_window.get(), [&] { QTest::keyClick(m_window.get(), Qt::Key_Escape); });
        QVERIFY(!FillFieldWhileAnswering(m_window.get(), m_memo, QStringLiteral("Работаю"), text.size(),
                                         [&](TWorkProgress& progress) {
                                             WorkUntilStopped(progress);
                                             return std::string("other");
                                         }));
        QCOMPARE(changes, 1);
        QVERIFY(m_memo->Text() == text);
    }

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_edit = nullptr;
    TMemo* m_memo = nullptr;
};

QTEST_MAIN(WorkWhileAnsweringTest)
#include "WorkWhileAnsweringTest.moc"
