// SPDX-License-Identifier: MIT
#include "ui/services/WorkWhileAnswering.h"

#include "ui/services/WaitingInput.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>

namespace {

// How long work goes on before its window shows: shorter work only shows the busy cursor.
constexpr int kShowAfterMs = 250;
// How often the window's thread looks at the work's progress.
constexpr int kTickMs = 50;
constexpr int kBarSteps = 1000;

// The small window of work that takes a while: what it does, how far it has come, and "Стоп".
class WorkProgressWindow : public QDialog {
public:
    WorkProgressWindow(QWidget* window, const QString& what, TWorkProgress& progress)
        : QDialog(window), m_progress(progress), m_bar(new QProgressBar(this)), m_stop(new QPushButton(this)) {
        setObjectName(QStringLiteral("WorkProgress"));
        setWindowTitle(window->windowTitle());
        // A window of its own does not take its owner's font by itself.
        setFont(window->font());
        auto* label = new QLabel(what, this);
        m_bar->setRange(0, kBarSteps);
        m_bar->setTextVisible(false);
        m_bar->setAccessibleName(what);
        m_stop->setObjectName(QStringLiteral("StopButton"));
        m_stop->setText(QStringLiteral("Стоп"));
        m_stop->setAutoDefault(false);
        connect(m_stop, &QPushButton::clicked, this, [this] { stop(); });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(m_bar);
        layout->addWidget(m_stop, 0, Qt::AlignHCenter);
        setMinimumWidth(fontMetrics().averageCharWidth() * 48);
        m_stop->setFocus();
        showProgress();
    }

    void showProgress() {
        const std::uint64_t total = m_progress.Total();
        if (total == 0) {
            m_bar->setRange(0, 0); // only going on: a busy bar
            return;
        }
        m_bar->setRange(0, kBarSteps);
        m_bar->setValue(static_cast<int>(std::min<std::uint64_t>(m_progress.Done(), total) * kBarSteps / total));
    }

    void stop() {
        m_progress.Stop();
        m_stop->setEnabled(false);
    }

private:
    TWorkProgress& m_progress;
    QProgressBar* m_bar;
    QPushButton* m_stop;
};

} // namespace

bool RunWhileAnswering(QWidget* window, const QString& what, std::size_t bytes,
                       const std::function<void(TWorkProgress& progress)>& work) {
    TWorkProgress progress;
    if (bytes < kWorkBesideFrom) {
        work(progress);
        return true;
    }

    std::unique_ptr<WorkProgressWindow> shown;
    WaitingInput input(window, [&] {
        if (shown)
            shown->stop();
        else
            progress.Stop();
    });
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true);
        // Wakes the window's thread, which waits for events.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });

    const QPointer<QWidget> focused = QApplication::focusWidget();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(kTickMs);
    // Events are handled here rather than in a nested event loop, which the program's quitting
    // would end before the work has.
    while (!finished.load()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!shown && !finished.load() && clock.elapsed() >= kShowAfterMs) {
            shown = std::make_unique<WorkProgressWindow>(window, what, progress);
            if (progress.Stopped())
                shown->stop();
            input.allow(shown.get());
            shown->show();
        }
        if (shown)
            shown->showProgress();
    }
    worker.join();
    QApplication::restoreOverrideCursor();
    if (shown) {
        shown.reset();
        window->activateWindow();
    }
    // A click gives the focus before any filter sees it: set aside, it leaves none behind.
    if (focused)
        focused->setFocus();
    if (progress.Stopped())
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
