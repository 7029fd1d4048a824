// SPDX-License-Identifier: MIT
#include "ui/services/TextFileReading.h"

#include "core/text/TextFileReader.h"
#include "ui/controls/Memo.h"
#include "ui/services/FieldFilling.h"
#include "ui/services/WaitingInput.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <algorithm>
#include <exception>

bool ReadTextFileWhileAnswering(QWidget* window, const std::string& path, TMemo* field) {
    TextFileReader reader(path, TMemo::Capacity());
    // A file whose size is known in advance goes through the field filling, with that size as its
    // byte count.
    if (!reader.IsStream()) {
        const std::size_t expected = reader.ExpectedSize();
        return FillFieldWhileAnswering(
            window, field, QStringLiteral("Открываю файл…"), expected, [&](TWorkProgress& progress) {
                const auto step = reader.ReadAvailable([&](std::size_t read) {
                    // Reading fills the first half of the bar. std::min keeps the bar within its
                    // half when more bytes arrive than expected.
                    progress.Set(std::min(read, expected), 2 * expected);
                    return !progress.Stopped();
                });
                // A stopped read returns an empty string rather than taking a partial text; its
                // result is thrown away.
                return step == TextFileReader::Step::Stopped ? std::string() : reader.TakeText();
            });
    }

    // A FIFO or device is read in a local event loop. The loop ends once the read is done or
    // fails, or when Esc or closing the window gives up through the WaitingInput.
    QEventLoop loop;
    WaitingInput input(window, [&] { loop.quit(); });
    QSocketNotifier ready(static_cast<qintptr>(reader.Descriptor()), QSocketNotifier::Read);
    bool done = false;
    std::exception_ptr failure;
    // Each time the descriptor is readable, whatever is available is read. An exception is caught
    // inside the slot and rethrown only after loop.exec returns, so it never passes through Qt's
    // event loop.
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
    // The cursor is restored before any rethrow, so it never stays busy.
    QApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
    if (!done)
        return false; // given up, or the program is ending
    // Unlike the regular-file path, the text is set without a prepared layout.
    field->SetText(reader.TakeText());
    return true;
}
