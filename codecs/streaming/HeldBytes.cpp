// SPDX-License-Identifier: MIT
#include "codecs/streaming/HeldBytes.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Capacities are whole multiples of this, 2 MiB.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Rounds up to a multiple of kHugePage: 1 byte gives 2 MiB, and 2 MiB plus 1 byte gives 4 MiB.
std::size_t RoundUp(std::size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

THeldBytes::~THeldBytes() {
    Release();
}

void THeldBytes::Release() {
    if (m_data)
        ::munmap(m_data, m_capacity);
    m_data = nullptr;
    m_size = m_capacity = 0;
}

void THeldBytes::Append(std::string_view bytes) {
    if (bytes.empty())
        return;
    // Grows to twice the capacity or to what is needed, whichever is more, rounded up; the first
    // 10 bytes map 2 MiB. The subtraction cannot wrap, since m_size never exceeds m_capacity.
    if (bytes.size() > m_capacity - m_size)
        Reserve(RoundUp(std::max(m_capacity * 2, m_size + bytes.size())));
    std::memcpy(m_data + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
}

void THeldBytes::Reserve(std::size_t capacity) {
    // When the call fails, the old mapping is left as it was, so m_data and m_capacity still
    // describe what is held.
    void* data = m_data ? ::mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE)
                        : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    // Only advice: where huge pages are not offered, ordinary ones serve.
    ::madvise(data, capacity, MADV_HUGEPAGE);
    m_data = static_cast<char*>(data);
    m_capacity = capacity;
}
