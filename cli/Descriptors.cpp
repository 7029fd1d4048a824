// SPDX-License-Identifier: MIT
#include "cli/Descriptors.h"

#include "core/Descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

// Builds the message from errno, so it must be called right after the failing call, before
// anything else can overwrite errno.
void RaiseSystemError(const std::string& name) {
    throw ESystemError(name + ": " + std::strerror(errno));
}

// Turns a failed WriteFully into an ESystemError named after the output, with errno's text.
void WriteAll(int fd, std::string_view bytes, const std::string& name) {
    if (!WriteFully(fd, bytes))
        RaiseSystemError(name);
}

namespace {

// Both the seconds and the nanoseconds must match, so a change within the same second is still
// seen.
bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// A null path means standard input, which is not closed by the destructor because m_owned stays
// false.
TInput::TInput(const char* path) {
    if (!path) {
        m_fd = STDIN_FILENO;
        m_name = "standard input";
    } else {
        m_name = *path ? path : "''";
        m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            RaiseSystemError(m_name);
        m_owned = true;
    }
    if (::fstat(m_fd, &m_opened) != 0)
        RaiseSystemError(m_name);
    m_regular = S_ISREG(m_opened.st_mode);
    if (m_regular) {
        // Reading starts where the descriptor stands, so standard input already moved forward
        // counts only the bytes past that point; a failed lseek (negative) counts as 0.
        const off_t start = ::lseek(m_fd, 0, SEEK_CUR);
        m_start = start > 0 ? start : 0;
    }
}

TInput::~TInput() {
    if (m_owned)
        ::close(m_fd);
}

// Only two regular files can be the same file here; they are matched by device and inode.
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
    // For example, 100 bytes at open with the start at 40 leaves 60, so a read that brings the
    // total to 61 raises at once.
    if (m_regular && m_read > RegularBytesLeft())
        RaiseChanged();
    return got;
}

// Each round opens room for at least 1 MiB past the held bytes (more if spare capacity is larger),
// then trims back to what came; the loop ends on a read that returns 0.
std::string TInput::ReadAll() {
    std::string data;
    if (const std::int64_t left = RegularBytesLeft(); left >= 0)
        data.reserve(static_cast<std::size_t>(left) + 1); // the read that finds the end needs no more
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t got = kChunk; got > 0;) {
        const std::size_t used = data.size();
        data.resize(used + std::max(kChunk, data.capacity() - used));
        got = Read(data.data() + used, data.size() - used);
        data.resize(used + got);
    }
    Finish();
    return data;
}

void TInput::Finish() const {
    // Fewer bytes read than were left at open also counts as a change, for example a file cut
    // short while it was read.
    if (m_regular && (!SameAsOpened() || m_read != RegularBytesLeft()))
        RaiseChanged();
}

void TInput::CheckUnchanged() const {
    if (m_regular && !SameAsOpened())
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

// Input of unknown size reports the largest int64 value.
std::int64_t TInputStream::Size() const {
    const std::int64_t left = m_input.RegularBytesLeft();
    return left >= 0 ? left : std::numeric_limits<std::int64_t>::max();
}

void TInputStream::SetPosition(std::int64_t) {
    throw std::logic_error("the input is read in order only");
}

// Input errors raise from TInput::Read, so m_position only ever adds bytes that really came.
std::int64_t TInputStream::Read(void* buffer, std::int64_t count) {
    const auto got =
        static_cast<std::int64_t>(m_input.Read(static_cast<char*>(buffer), static_cast<std::size_t>(count)));
    m_position += got;
    return got;
}

std::int64_t TInputStream::Write(const void*, std::int64_t) {
    throw std::logic_error("the input is not written");
}

void TOutputStream::SetPosition(std::int64_t) {
    throw std::logic_error("standard output is written in order only");
}

std::int64_t TOutputStream::Read(void*, std::int64_t) {
    throw std::logic_error("standard output is not read");
}

// WriteAll raises on any failure, so a return always means all count bytes were written.
std::int64_t TOutputStream::Write(const void* buffer, std::int64_t count) {
    WriteAll(m_fd, std::string_view(static_cast<const char*>(buffer), static_cast<std::size_t>(count)),
             "standard output");
    m_position += count;
    return count;
}
