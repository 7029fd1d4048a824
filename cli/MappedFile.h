// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A regular file mapped read-only into memory, unmapped on destruction. Encoding reads its text in
// place, so a big file mapped costs neither a copy nor fresh memory.
class MappedFile {
public:
    // Maps path when it is a non-empty regular file that can be mapped; false otherwise, and the
    // caller reads it the ordinary way (which also reports why it cannot be read).
    bool Map(const std::string& path);

    std::string_view Bytes() const { return {static_cast<const char*>(m_data), m_size}; }

    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
};
