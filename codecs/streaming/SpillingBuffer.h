// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/streaming/HeldBytes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Bytes held in order, in memory up to a limit and past it in an unlinked temporary file in TMPDIR
// (or /tmp), so that holding a result of any size takes little memory. The file has no name: it
// vanishes with the program, however the program ends.
class TSpillingBuffer {
public:
    explicit TSpillingBuffer(std::size_t memoryLimit) : m_memoryLimit(memoryLimit) {}
    ~TSpillingBuffer();
    TSpillingBuffer(const TSpillingBuffer&) = delete;
    TSpillingBuffer& operator=(const TSpillingBuffer&) = delete;

    // Raises ESystemError, naming the temporary file's folder, when the file cannot be made or
    // written (memory that runs out before the limit sends the bytes to the file early).
    void Append(std::string_view bytes);
    std::uint64_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Hands what is held, in order, to put a part at a time. Raises ESystemError when the
    // temporary file cannot be read back.
    void ForEachPart(const std::function<void(std::string_view)>& put) const;
    // The same in as few parts as can be, for a writer that wants them whole: what is in memory at
    // once, the file's bytes mapped into memory up to mostPart bytes at a time, in whole MiB (fewer
    // where the address space is short). mostPart: at least 1 MiB.
    void ForEachLargePart(const std::function<void(std::string_view)>& put, std::size_t mostPart) const;
    // Holds nothing again.
    void Clear();

private:
    void SpillToFile();
    std::string FileName() const;

    std::size_t m_memoryLimit;
    THeldBytes m_memory;
    int m_file = -1;
    std::string m_folder;
    std::uint64_t m_size = 0;
};
