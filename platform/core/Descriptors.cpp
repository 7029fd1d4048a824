// SPDX-License-Identifier: MIT
#include "core/Descriptors.h"

#include <unistd.h>

#include <cerrno>

std::size_t ReadFully(int fd, char* buffer, std::size_t count, bool& ok) {
    ok = true;
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, buffer + got, count - got);
        // A zero read is the input's end: the loop stops short of count with ok still true.
        if (n == 0)
            break;
        if (n < 0) {
            // An interrupted read moved no bytes, so it is retried at the same place.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool WriteFully(int fd, std::string_view bytes, const std::function<void(std::size_t)>& wrote) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO; // a write that takes nothing would loop for ever
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
        // Each write's own count is reported as it happens, so the caller can follow progress
        // through short writes.
        if (wrote)
            wrote(static_cast<std::size_t>(n));
    }
    return true;
}

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileDescriptor::Close() {
    const int fd = m_fd;
    // m_fd is cleared before closing, so the destructor never closes this descriptor again, even
    // when close fails.
    m_fd = -1;
    return ::close(fd) == 0;
}
