// SPDX-License-Identifier: MIT
#include "ui/services/TextFileReading.h"

#include "core/text/TextFileReader.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <exception>

namespace {

// While a file is waited on: Esc and closing the window end the wait, and the user's other input
// is set aside, so that no command runs in the middle of another (as under a modal dialog).
class WaitingInput : public QObject {
public:
    WaitingInput(QWidget* window, QEventLoop& loop) : m_window(window), m_loop(loop) { qApp->installEventFilter(this); }
    ~WaitingInput() override { qApp->removeEventFilter(this); }
    WaitingInput(const WaitingInput&) = delete;
    WaitingInput& operator=(const WaitingInput&) = delete;

    bool gaveUp() const { return m_gaveUp; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:
            if (watched == m_window)
                giveUp();
            return false;
        case QEvent::ShortcutOverride:
            // Taken here, so that no shortcut of a menu sees the key.
            event->accept();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                giveUp();
            return true;
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

private:
    void giveUp() {
        m_gaveUp = true;
        m_loop.quit();
    }

    QWidget* m_window;
    QEventLoop& m_loop;
    bool m_gaveUp = false;
};

} // namespace

std::optional<std::string> ReadTextFileWhileAnswering(QWidget* window, const std::string& path, std::size_t limit) {
    TextFileReader reader(path, limit);
    if (!reader.IsStream()) {
        reader.ReadAvailable();
        return reader.TakeText();
    }

    QEventLoop loop;
    WaitingInput input(window, loop);
    QSocketNotifier ready(static_cast<qintptr>(reader.Descriptor()), QSocketNotifier::Read);
    bool done = false;
    std::exception_ptr failure;
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, [&] {
        try {
            done = reader.ReadAvailable() == TextFileReader::Step::Done;
        } catch (...) {
            failure = std::current_exception();
        }
        if (done || failure)
            loop.quit();
    });
    QApplication::setOverrideCursor(Qt::BusyCursor);
    loop.exec();
    QApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
    if (!done)
        return std::nullopt; // given up, or the program is ending
    return reader.TakeText();
}
