// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Events.h"

#include <QObject>

class QTimer;

// A timer on the user-interface thread: OnTimer runs every Interval milliseconds while enabled,
// also while a modal window or message box is open.
class TTimer : public QObject {
public:
    TTimer(QObject* owner, const QString& name);

    int Interval() const;
    bool Enabled() const;

    TNotifyEvent OnTimer;

private:
    QTimer* m_timer;
};
