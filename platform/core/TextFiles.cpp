// SPDX-License-Identifier: MIT
#include "core/TextFiles.h"

#include "core/Descriptors.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the first CR or LF stands that is not part of a CR LF pair; npos when there is none.
std::size_t FirstLoneLineBreak(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return i;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return i;
    }
    return std::string_view::npos;
}

std::string Reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void FailOpen(const std::string& path, int error) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + Reason(error));
}

[[noreturn]] void FailCreate(const std::string& path, int error) {
    throw EFCreateError("Cannot create file \"" + path + "\". " + Reason(error));
}

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (it may report a deferred write error).
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// The new file beside the target: removed again unless it was moved over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string name) : m_name(std::move(name)) {}
    ~TemporaryFile() {
        if (!m_kept)
            ::unlink(m_name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& Name() const { return m_name; }
    void Keep() { m_kept = true; }

private:
    std::string m_name;
    bool m_kept = false;
};

// The file that saving replaces: a symbolic link is followed, so the link stays and its target
// gets the text.
std::string ResolvedTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ToCrLfLineBreaks(std::string bytes) {
    const std::size_t first = FirstLoneLineBreak(bytes);
    if (first == std::string::npos)
        return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32);
    text.append(bytes, 0, first);
    for (std::size_t i = first; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r') {
            text += "\r\n";
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (ch == '\n') {
            text += "\r\n";
        } else {
            text += ch;
        }
    }
    return text;
}

std::string LoadTextFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        FailOpen(path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        FailOpen(path, errno);
    if (S_ISDIR(info.st_mode))
        FailOpen(path, EISDIR);
    std::string bytes;
    if (S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (bool ok = true;;) {
        const std::size_t got = ReadFully(file.Get(), buffer, sizeof buffer, ok);
        if (!ok)
            throw EReadError("Stream read error");
        bytes.append(buffer, got);
        if (got < sizeof buffer)
            break;
    }
    return ToCrLfLineBreaks(std::move(bytes));
}

void SaveTextFile(const std::string& path, std::string_view text) {
    const std::string target = ResolvedTarget(path);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        FailCreate(path, EISDIR);
    // A file nobody may write to is protected, even from a user whom the system would let write.
    if (replacing && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        FailCreate(path, EACCES);
    if (replacing && ::access(target.c_str(), W_OK) != 0)
        FailCreate(path, errno);

    std::string pattern = DirectoryOf(target) + "/." + BaseNameOf(target) + ".XXXXXX";
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.Get() < 0)
        FailCreate(path, errno);
    TemporaryFile temporary(pattern);
    const mode_t mode = replacing ? (old.st_mode & 07777) : [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    if (::fchmod(file.Get(), mode) != 0)
        FailCreate(path, errno);

    if (!WriteFully(file.Get(), text))
        throw EWriteError("Stream write error");
    if (::fsync(file.Get()) != 0 || !file.Close())
        throw EWriteError("Stream write error");
    if (::rename(temporary.Name().c_str(), target.c_str()) != 0)
        FailCreate(path, errno);
    temporary.Keep();
}
