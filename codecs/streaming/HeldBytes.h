// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// A growing block of bytes on transparent huge pages where the system offers them. Holding a big
// decoded text touches hundreds of megabytes of fresh memory, and on 4 KiB pages the page faults
// cost more than the decoding itself; growing by remapping never copies what is held.
class THeldBytes {
public:
    THeldBytes() = default;
    ~THeldBytes();
    THeldBytes(const THeldBytes&) = delete;
    THeldBytes& operator=(const THeldBytes&) = delete;

    // Raises std::bad_alloc when no more memory can be had; what was held stays.
    void Append(std::string_view bytes);
    std::string_view Bytes() const { return {m_data, m_size}; }
    // Gives all memory back.
    void Release();

private:
    void Reserve(std::size_t capacity);

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
