// SPDX-License-Identifier: MIT
#include "cli/SignalCutBack.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: lock-free atomics are safe to read there.
std::atomic<int> g_fd{-1};
std::atomic<off_t> g_length{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<off_t>::is_always_lock_free);

struct sigaction g_previous[std::size(kSignals)];
bool g_caught[std::size(kSignals)];

// Only async-signal-safe calls. A write to a regular file is not interrupted half-way, so the cut
// comes between two writes; the signal is then raised again with its default action and unblocked,
// which ends the program at once.
extern "C" void CutBackAndEnd(int signal) {
    (void)::ftruncate(g_fd.load(), g_length.load()); // nothing more can be done if it fails
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t self;
    sigemptyset(&self);
    sigaddset(&self, signal);
    ::raise(signal);
    ::sigprocmask(SIG_UNBLOCK, &self, nullptr);
}

} // namespace

TSignalCutBack::TSignalCutBack(int fd, off_t length) {
    g_fd = fd;
    g_length = length;
    struct sigaction cutBack {};
    cutBack.sa_handler = CutBackAndEnd;
    sigemptyset(&cutBack.sa_mask);
    for (const int signal : kSignals) // no second handler may start while one runs
        sigaddset(&cutBack.sa_mask, signal);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        g_caught[i] = ::sigaction(kSignals[i], nullptr, &g_previous[i]) == 0 && g_previous[i].sa_handler != SIG_IGN &&
                      ::sigaction(kSignals[i], &cutBack, nullptr) == 0;
    }
}

TSignalCutBack::~TSignalCutBack() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (g_caught[i])
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
}
