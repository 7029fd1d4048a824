// SPDX-License-Identifier: MIT
#include "cli/Input.h"

#include "core/Descriptors.h"
#include "core/text/NameQuoting.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether fd's file is on one of the kernel's own file systems, whose files are made as they are
// read: /proc gives them a size of 0, /sys of 4096, whatever they hold. Told by the file system
// rather than by the size, so that an empty file elsewhere that grows while it is read is still
// stopped.
bool IsMadeWhenRead(int fd) {
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) != 0)
        return false;
    switch (fileSystem.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

TInput::TInput(const char* path) {
    if (!path) {
        m_fd = STDIN_FILENO;
        m_name = "standard input";
    } else {
        m_name = PrintableName(path);
        m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            RaiseSystemError(m_name);
        m_owned = true;
    }
    if (::fstat(m_fd, &m_opened) != 0)
        RaiseSystemError(m_name);
    m_regular = S_ISREG(m_opened.st_mode);
    m_watched = m_regular && !IsMadeWhenRead(m_fd);
    if (m_watched) {
        const off_t start = ::lseek(m_fd, 0, SEEK_CUR);
        m_start = start > 0 ? start : 0;
    }
}

TInput::~TInput() {
    if (m_owned)
        ::close(m_fd);
}

void TInput::CheckNotTheSameFileAs(int outputFd) const {
    struct stat output {};
    if (m_regular && ::fstat(outputFd, &output) == 0 && S_ISREG(output.st_mode) && output.st_dev == m_opened.st_dev &&
        output.st_ino == m_opened.st_ino)
        throw ESystemError(m_name + ": input file is output file");
}

std::size_t TInput::Read(char* buffer, std::size_t count) {
    bool ok = true;
    const std::size_t got = ReadFully(m_fd, buffer, count, ok);
    if (!ok)
        RaiseSystemError(m_name);
    m_read += static_cast<std::int64_t>(got);
    if (m_watched && m_read > WatchedBytesLeft())
        RaiseChanged();
    return got;
}

void TInput::Finish() const {
    if (m_watched && (!SameAsOpened() || m_read != WatchedBytesLeft()))
        RaiseChanged();
}

void TInput::CheckUnchanged() const {
    if (m_watched && !SameAsOpened())
        RaiseChanged();
}

bool TInput::SameAsOpened() const {
    struct stat now {};
    if (::fstat(m_fd, &now) != 0)
        RaiseSystemError(m_name);
    return now.st_size == m_opened.st_size && SameTime(now.st_mtim, m_opened.st_mtim) &&
           SameTime(now.st_ctim, m_opened.st_ctim);
}

void TInput::RaiseChanged() const {
    throw ESystemError(m_name + ": the file changed while it was read");
}
