// SPDX-License-Identifier: MIT
// Preloaded into voduvi-cli by its tests, to do to its input half-way what no ordinary file does on
// demand. VODUVI_TEST_INPUT_FAULT names what happens once a first read has given data:
//   error    every later read fails with EIO;
//   grow     the input file grows by a few bytes;
//   shrink   the input file loses its second half;
//   rewrite  the input file's last bytes are written over, its size kept;
//   keep-growing  from then on, every read that gives data appends what it gave to the input file
//            (as `voduvi-cli encode base64 f | tee -a f` does), up to 32 MiB in all.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using ReadFunction = ssize_t (*)(int, void*, size_t);

bool g_firstDataRead = false;

void ChangeFile(int fd, const char* fault) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int writable = ::open(path.c_str(), O_WRONLY);
    if (writable < 0)
        std::abort();
    bool done = false;
    if (std::strcmp(fault, "grow") == 0)
        done = ::pwrite(writable, "grown", 5, info.st_size) == 5;
    else if (std::strcmp(fault, "shrink") == 0)
        done = ::ftruncate(writable, info.st_size / 2) == 0;
    else if (std::strcmp(fault, "rewrite") == 0)
        done = ::pwrite(writable, "AAAA", 4, info.st_size - 4) == 4;
    ::close(writable);
    if (!done)
        std::abort();
}

std::size_t g_grown = 0;

void AppendToFile(int fd, const void* bytes, std::size_t count) {
    constexpr std::size_t kMostGrowth = std::size_t{32} << 20;
    if (g_grown >= kMostGrowth)
        return;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int appending = ::open(path.c_str(), O_WRONLY | O_APPEND);
    if (appending < 0 || ::write(appending, bytes, count) != static_cast<ssize_t>(count))
        std::abort();
    ::close(appending);
    g_grown += count;
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static const auto next = reinterpret_cast<ReadFunction>(::dlsym(RTLD_NEXT, "read"));
    const char* fault = std::getenv("VODUVI_TEST_INPUT_FAULT");
    if (fault && g_firstDataRead && std::strcmp(fault, "error") == 0) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = next(fd, buffer, count);
    if (fault && got > 0 && std::strcmp(fault, "keep-growing") == 0) {
        AppendToFile(fd, buffer, static_cast<std::size_t>(got));
        return got;
    }
    if (fault && got > 0 && !g_firstDataRead) {
        g_firstDataRead = true;
        if (std::strcmp(fault, "error") != 0)
            ChangeFile(fd, fault);
    }
    return got;
}
