// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

class QWidget;

// What work on another thread tells the window and hears from it; safe from both threads.
class TWorkProgress {
public:
    // How far the work has come: done of total, in any unit; a total of 0 says only that it goes on.
    void Set(std::uint64_t done, std::uint64_t total) {
        m_total.store(total, std::memory_order_relaxed);
        m_done.store(done, std::memory_order_relaxed);
    }
    std::uint64_t Done() const { return m_done.load(std::memory_order_relaxed); }
    std::uint64_t Total() const { return m_total.load(std::memory_order_relaxed); }

    // The user stopped the work: it should end soon; whatever it made is thrown away.
    void Stop() { m_stopped.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return m_stopped.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> m_done{0};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_stopped{false};
};

// Texts below this many bytes are made on the window's thread, at once: they take a few
// hundredths of a second at the most, and nothing of the waiting below shows for them.
constexpr std::size_t kWorkBesideFrom = 8 << 20;

// Runs work over `bytes` bytes of text. From kWorkBesideFrom bytes on, the work runs on a thread
// beside the window's, which goes on repainting and answering meanwhile, with a busy cursor; the
// user's other input to the program is set aside, as under a modal dialog. Work that lasts longer
// than a quarter of a second shows a small window with `what`, its progress and a "Стоп" button;
// the button, Esc and closing the window stop it (work asks progress.Stopped() now and then).
// Returns false when the user stopped the work (its result is to be thrown away), true when it
// ended; raises what the work raised.
bool RunWhileAnswering(QWidget* window, const QString& what, std::size_t bytes,
                       const std::function<void(TWorkProgress& progress)>& work);
