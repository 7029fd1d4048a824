// SPDX-License-Identifier: MIT
#include "ui/controls/Timer.h"

#include <QTimer>

// Starts at once with a 1000 ms interval, so Enabled is true from construction.
TTimer::TTimer(QObject* owner, const QString& name) : QObject(owner), m_timer(new QTimer(this)) {
    setObjectName(name);
    m_timer->setInterval(1000);
    m_timer->start();
    // Each timeout raises OnTimer through FireGuarded, with this timer as the sender.
    connect(m_timer, &QTimer::timeout, this, [this] { FireGuarded(OnTimer, this); });
}

int TTimer::Interval() const {
    return m_timer->interval();
}

bool TTimer::Enabled() const {
    return m_timer->isActive();
}
