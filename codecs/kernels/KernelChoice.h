// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <span>

// How one family of fast paths is chosen: the fastest kernel the processor supports, unless a live
// TOverride routes the family's coders through another one, for tests and benchmarks.
namespace KernelChoice {

template <class Kernel> inline std::atomic<const Kernel*> g_override{nullptr};

// supported: slowest to fastest, as the family's SupportedKernels() lists them.
template <class Kernel> const Kernel& Active(std::span<const Kernel* const> supported) {
    if (const Kernel* chosen = g_override<Kernel>.load(std::memory_order_relaxed))
        return *chosen;
    return *supported.back();
}

// Routes the family's coders through one kernel while it lives. Not for use from several threads.
template <class Kernel> class TOverride {
public:
    explicit TOverride(const Kernel& kernel) : m_previous(g_override<Kernel>.exchange(&kernel)) {}
    ~TOverride() { g_override<Kernel>.store(m_previous); }
    TOverride(const TOverride&) = delete;
    TOverride& operator=(const TOverride&) = delete;

private:
    const Kernel* m_previous;
};

} // namespace KernelChoice
