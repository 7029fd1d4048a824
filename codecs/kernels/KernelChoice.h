// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/kernels/KernelFamily.h"

#include <atomic>
#include <optional>
#include <span>

// How one set of fast paths is chosen: the fastest kernel the processor supports, or the kernel of
// the family VODUVI_KERNEL forces; and while a TOverride lives, the kernel it names, for tests and
// benchmarks.
namespace KernelChoice {

template <class Kernel> inline std::atomic<const Kernel*> g_override{nullptr};

// supported: the scalar kernel first, then slowest to fastest, as the set's SupportedKernels()
// lists them. With a forced family: the kernel of the highest family not above it.
template <class Kernel>
const Kernel& Preferred(std::span<const Kernel* const> supported, std::optional<KernelFamily> forced) {
    if (!forced)
        return *supported.back();
    const Kernel* best = supported.front();
    for (const Kernel* kernel : supported)
        if (kernel->family <= *forced && kernel->family > best->family)
            best = kernel;
    return *best;
}

// The live override's kernel, or preferred.
template <class Kernel> const Kernel& Active(const Kernel& preferred) {
    if (const Kernel* chosen = g_override<Kernel>.load(std::memory_order_relaxed))
        return *chosen;
    return preferred;
}

// The kernel a set's coders use: the fastest one supported() lists, or the one of the family
// VODUVI_KERNEL forces (an invalid value raises Exception), chosen once for the set; or the kernel
// a live TOverride names.
template <class Kernel> const Kernel& ActiveOf(std::span<const Kernel* const> (*supported)()) {
    static const Kernel& preferred = Preferred<Kernel>(supported(), ForcedKernelFamily());
    return Active(preferred);
}

// Routes the set's coders through one kernel while it lives. Not for use from several threads.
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
