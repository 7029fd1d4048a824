// SPDX-License-Identifier: MIT
#include "MappedFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A mapped file that shrinks while it is read raises SIGBUS: report it as the read error it is.
void OnBusError(int) {
    // The message goes out through write and the handler ends with _exit, both async-signal-safe,
    // and sizeof kMessage - 1 leaves the terminating NUL out of what is written.
    constexpr char kMessage[] = "voduvi-cli: the input file changed while it was read\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    ::_exit(1);
}

} // namespace

bool MappedFile::Map(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    void* data = MAP_FAILED;
    // Only a regular file with a size above zero is mapped: a zero-length mmap fails and a pipe or
    // device has no size to map, so data stays MAP_FAILED and Map returns false.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return false;
    // The SIGBUS handler is installed only once a mapping exists.
    struct sigaction action {};
    action.sa_handler = OnBusError;
    ::sigaction(SIGBUS, &action, nullptr);
    m_data = data;
    m_size = static_cast<std::size_t>(info.st_size);
    return true;
}

MappedFile::~MappedFile() {
    // m_data is still null when Map never succeeded, so nothing is unmapped.
    if (m_data)
        ::munmap(m_data, m_size);
}
