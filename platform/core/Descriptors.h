// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

// Reading and writing a file descriptor whole, through short reads and writes and interrupted
// calls. The callers raise their own errors: a failure returns with errno set.

// Reads until count bytes are in or the input ends. Returns how many came, or false in ok (errno
// set) when a read fails; what came before the failure is in buffer.
std::size_t ReadFully(int fd, char* buffer, std::size_t count, bool& ok);

// Writes all of bytes, telling wrote (when given) how many each write took. Returns false (errno
// set) when a write fails or writes nothing.
bool WriteFully(int fd, std::string_view bytes, const std::function<void(std::size_t)>& wrote = nullptr);

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (it may report a deferred write error).
    bool Close();

private:
    int m_fd;
};
