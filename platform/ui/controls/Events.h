// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

class QObject;

// An event handler: takes the object that raised the event, returns nothing.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Every handler that Qt's event loop calls goes through here: whatever it throws (Exception,
// std::exception or anything else) is caught and shown in the error report that SetErrorReport set,
// so no exception ever crosses the event loop. Handlers that our own code triggers (a checked radio
// button, an assigned text) are called directly instead, so their exceptions reach the caller.
void RunGuarded(const std::function<void()>& body) noexcept;

// Where RunGuarded reports what a handler threw: the application object sets its default error
// report here while it lives (so this layer needs no application); without one nothing is shown.
void SetErrorReport(std::function<void(const std::string& message)> report);

// Runs handler (when set) through RunGuarded.
void FireGuarded(const TNotifyEvent& handler, QObject* sender) noexcept;

// Runs handler (when set) directly; used when our own code causes the event.
inline void FireDirect(const TNotifyEvent& handler, QObject* sender) {
    if (handler)
        handler(sender);
}
