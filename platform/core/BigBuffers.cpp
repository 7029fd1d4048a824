// SPDX-License-Identifier: MIT
#include "core/BigBuffers.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t hugePage = 2 * 1024 * 1024;
constexpr std::size_t worthAdvising = 4 * 1024 * 1024;

} // namespace

void adviseHugePages(void* data, std::size_t size) {
    if (size < worthAdvising)
        return;
    // Only whole 2 MiB pages inside the buffer can be huge ones.
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (address + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (address + size) & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE); // advice only: failure is harmless
}

std::string bigCopy(std::string_view bytes, std::size_t spare) {
    std::string copy;
    copy.reserve(bytes.size() + spare);
    adviseHugePages(copy.data(), copy.capacity());
    copy.append(bytes.data(), bytes.size());
    return copy;
}
