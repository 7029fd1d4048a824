// SPDX-License-Identifier: MIT
#pragma once

#include "core/SystemError.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

// The input: FILE, or standard input for "-" or no FILE. A regular file is watched: Read raises as
// soon as more bytes came than it held at open (a file that grows while read, as in
// `voduvi-cli encode base64 f | tee -a f`, would otherwise be read until the disk is full), and
// Finish raises when it changed while it was read (its size, times or the bytes read differ from
// those at open). Not so a file of the kernel's own file systems (/proc, /sys and their kind),
// whose content is made as it is read and whose size says nothing (0, or 4096 whatever it holds):
// it is read to its end as a pipe is, as cat reads it.
class TInput {
public:
    // Opens path; nullptr for standard input. Raises when it cannot be opened.
    explicit TInput(const char* path);
    ~TInput();
    TInput(const TInput&) = delete;
    TInput& operator=(const TInput&) = delete;

    int Fd() const { return m_fd; }
    const std::string& Name() const { return m_name; }
    // What is left to read of a watched file at open (nothing for standard input positioned past its
    // end, which reads as empty); -1 for anything else.
    std::int64_t WatchedBytesLeft() const {
        return m_watched ? std::max<std::int64_t>(m_opened.st_size - m_start, 0) : -1;
    }

    // Raises when the output is the same file as the input, which would then read its own output.
    void CheckNotTheSameFileAs(int outputFd) const;

    // Reads until count bytes are in or the input ends, counting what came; raises on an error and
    // when a watched file gave more than it held at open.
    std::size_t Read(char* buffer, std::size_t count);
    // The bytes read so far.
    std::int64_t BytesRead() const { return m_read; }

    // Raises when a watched file changed since it was opened. Call it once the input has ended.
    void Finish() const;
    // The same for an input left before its end: only its size and times are compared.
    void CheckUnchanged() const;

private:
    [[noreturn]] void RaiseChanged() const;
    // Whether the size and times are those at open.
    bool SameAsOpened() const;

    int m_fd = -1;
    bool m_owned = false;
    std::string m_name;
    bool m_regular = false;
    bool m_watched = false; // regular, and its size at open tells what it holds
    struct stat m_opened {};
    std::int64_t m_start = 0;
    std::int64_t m_read = 0;
};
