// SPDX-License-Identifier: MIT
#include "ui/controls/Events.h"

#include "core/Exception.h"

#include <exception>
#include <string>
#include <utility>

namespace {

// A function-local static, so the report exists on first use whatever the order of static
// initialisation.
std::function<void(const std::string&)>& ErrorReport() {
    static std::function<void(const std::string&)> report;
    return report;
}

} // namespace

void SetErrorReport(std::function<void(const std::string& message)> report) {
    ErrorReport() = std::move(report);
}

void RunGuarded(const std::function<void()>& body) noexcept {
    std::string message;
    // Only the message leaves the catch blocks; the report runs after them.
    try {
        body();
        return;
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown exception";
    }
    // The report can throw too; that is swallowed because an exception leaving a noexcept function
    // ends the program.
    try {
        if (ErrorReport())
            ErrorReport()(message);
    } catch (...) {
        // The report itself failed (out of memory, say): nothing is left that could tell the user.
    }
}

void FireGuarded(const TNotifyEvent& handler, QObject* sender) noexcept {
    // Capturing by reference holds, since RunGuarded calls the body before returning.
    if (handler)
        RunGuarded([&] { handler(sender); });
}
