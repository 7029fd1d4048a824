// SPDX-License-Identifier: MIT
#include "cli/AppendOnce.h"

#include "core/Descriptors.h"
#include "core/SystemError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The held result goes out in parts of this size, each one write: Linux writes at most 2 GiB less a
// page in one call.
constexpr std::size_t kMostWritten = std::size_t{2047} << 20;

// Where this program's bytes stand in the file: after each write the file position is the end of
// what it appended, and so it is known whether the next write followed on at once.
class TAppendedBytes {
public:
    explicit TAppendedBytes(int fd) : m_fd(fd) {}

    // Writes all of bytes; false (errno set) when a write fails.
    bool Write(std::string_view bytes) {
        return WriteFully(m_fd, bytes, [this](std::size_t count) { Took(count); });
    }

    std::uint64_t Written() const { return m_written; }

    // Cuts the file back to where the first write began, when the written bytes are one piece that
    // still ends the file. A program that appends between the check and the cut would lose its
    // bytes, but nothing can close that gap short of a lock that other programs do not take.
    bool TakeBack() const {
        if (m_written == 0)
            return true;
        struct stat now {};
        return m_oneStretch && ::fstat(m_fd, &now) == 0 && now.st_size == m_end && ::ftruncate(m_fd, m_start) == 0;
    }

private:
    void Took(std::size_t count) {
        const off_t end = ::lseek(m_fd, 0, SEEK_CUR);
        const off_t start = end - static_cast<off_t>(count);
        if (end < 0 || (m_written > 0 && start != m_end))
            m_oneStretch = false;
        if (m_written == 0)
            m_start = start;
        m_end = end;
        m_written += count;
    }

    int m_fd;
    off_t m_start = 0, m_end = 0;
    bool m_oneStretch = true;
    std::uint64_t m_written = 0;
};

} // namespace

void AppendOnce(int fd, const TSpillingBuffer& held, const std::string& name) {
    TAppendedBytes appended(fd);
    held.ForEachLargePart(
        [&](std::string_view part) {
            if (appended.Write(part))
                return;
            const int reason = errno;
            if (appended.TakeBack())
                throw ESystemError(name + ": " + std::strerror(reason));
            throw ESystemError(name + ": " + std::strerror(reason) + ": the " + std::to_string(appended.Written()) +
                               " bytes written before it could not be taken back");
        },
        kMostWritten);
}
