// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QObject;

// An event handler: takes the object that raised the event, returns nothing.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Every handler that Qt's event loop calls goes through here: whatever it throws (Exception,
// std::exception or anything else) is caught and shown in the application's default error report,
// so no exception ever crosses the event loop. Handlers that our own code triggers (a checked radio
// button, an assigned text) are called directly instead, so their exceptions reach the caller.
void RunGuarded(const std::function<void()>& body) noexcept;

// Runs handler (when set) through RunGuarded.
void FireGuarded(const TNotifyEvent& handler, QObject* sender) noexcept;

// Runs handler (when set) directly; used when our own code causes the event.
inline void FireDirect(const TNotifyEvent& handler, QObject* sender) {
    if (handler)
        handler(sender);
}
