// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// While the window waits for work that runs without holding it (a FIFO read, a big text made on
// another thread): Esc and closing the window give up, and the user's other input to the program is
// set aside, so that no command runs in the middle of another (as under a modal dialog). Input to
// the wait's own window (its "Стоп" button), once allowed, passes.
class WaitingInput : public QObject {
public:
    WaitingInput(QWidget* window, std::function<void()> giveUp);
    ~WaitingInput() override;
    WaitingInput(const WaitingInput&) = delete;
    WaitingInput& operator=(const WaitingInput&) = delete;

    void allow(QWidget* own) { m_own = own; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOwn(QObject* watched) const;

    QWidget* m_window;
    std::function<void()> m_giveUp;
    QPointer<QWidget> m_own;
};
