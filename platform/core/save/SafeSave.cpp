// SPDX-License-Identifier: MIT
// Saving a text file so that a failure never leaves a damaged one: the ways SaveTextFile writes.
#include "core/save/SafeSave.h"

#include "core/Descriptors.h"
#include "core/Exception.h"
#include "core/save/ExtendedAttributes.h"
#include "core/save/SaveTarget.h"
#include "core/save/SaveTemporaries.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void FailCreate(const std::string& path, int error) {
    throw EFCreateError("Cannot create file \"" + path + "\". " + std::strerror(error));
}

[[noreturn]] void FailWrite() {
    throw EWriteError("Stream write error");
}

// Thrown inside a save that the user stopped, once what it changed is undone.
struct TSaveStopped {};

// Writes a text a step at a time, asking before each whether to go on.
class TSaveSteps {
public:
    explicit TSaveSteps(const std::function<bool(std::size_t written)>& goOn) : m_goOn(goOn) {}

    // put writes one step; false when a step fails or the user stopped the save.
    template <typename Put> bool Write(std::string_view text, Put put) {
        constexpr std::size_t step = 4 << 20;
        for (std::size_t written = 0; written < text.size(); written += step) {
            if (m_goOn && !m_goOn(written)) {
                m_stopped = true;
                return false;
            }
            if (!put(text.substr(written, step)))
                return false;
        }
        return true;
    }
    bool WriteFully(int fd, std::string_view text) {
        return Write(text, [fd](std::string_view bytes) { return ::WriteFully(fd, bytes); });
    }
    // After a failed write: the user's stop, or the write error.
    [[noreturn]] void Fail() const {
        if (m_stopped)
            throw TSaveStopped{};
        FailWrite();
    }

private:
    const std::function<bool(std::size_t written)>& m_goOn;
    bool m_stopped = false;
};

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void CheckWritable(const std::string& path, const std::string& target, const struct stat& old) {
    // A file nobody may write to is protected, even from a user whom the system would let write.
    if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        FailCreate(path, EACCES);
    if (::access(target.c_str(), W_OK) != 0)
        FailCreate(path, errno);
}

// Copies every byte of from, from its start, over the start of to, cuts to there and flushes it.
bool CopyOver(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0)
        return false;
    char buffer[65536];
    off_t size = 0;
    for (bool ok = true;;) {
        const std::size_t got = ReadFully(from, buffer, sizeof buffer, ok);
        if (!ok || !WriteFully(to, std::string_view(buffer, got)))
            return false;
        size += static_cast<off_t>(got);
        if (got < sizeof buffer)
            break;
    }
    return ::ftruncate(to, size) == 0 && ::fsync(to) == 0;
}

// Gives the new file the old one's owner, group, permissions and extended attributes. Returns false
// when it cannot have them all.
bool TakeOver(const std::string& path, const std::string& target, const struct stat& old, int fd) {
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0)
        FailCreate(path, errno);
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner, whose change clears the set-user-ID and set-group-ID bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        FailCreate(path, errno);
    return CopyExtendedAttributes(target, fd);
}

// Writes a new file beside the target and moves it over the target once complete, so the target is
// never seen half-written. Returns false, having written nothing, when the new file cannot keep
// everything of the old one (old is null for a target that does not exist yet).
bool ReplaceFile(const std::string& path, const std::string& target, const struct stat* old, std::string_view text,
                 TSaveSteps& steps) {
    const auto temporary = SaveTemporary::Create(target);
    if (!temporary)
        FailCreate(path, errno);
    const int fd = temporary->Descriptor();
    if (old != nullptr && !TakeOver(path, target, *old, fd))
        return false;
    if (old == nullptr && ::fchmod(fd, NewFileMode()) != 0)
        FailCreate(path, errno);
    // Stopped or failed, the new file goes with its descriptor.
    if (!steps.WriteFully(fd, text) || ::fsync(fd) != 0 || !temporary->CloseForWriting())
        steps.Fail();
    if (::rename(temporary->Name().c_str(), target.c_str()) != 0)
        FailCreate(path, errno);
    temporary->Keep();
    return true;
}

// Puts the backup's bytes back into the target. Returns false when that fails too.
bool Restore(const std::string& target, const SaveTemporary& backup) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    return file.Get() >= 0 && CopyOver(backup.Descriptor(), file.Get()) && file.Close();
}

bool WriteWhole(int fd, std::string_view text, TSaveSteps& steps) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && steps.WriteFully(fd, text) &&
           ::ftruncate(fd, static_cast<off_t>(text.size())) == 0 && ::fsync(fd) == 0;
}

// Writes the text into the target file itself, which so keeps its owner, group, attributes and
// hard links. The old text is copied aside first, under an unfinished file's name until the copy
// is whole and flushed, and put back if the writing fails; should that fail as well, the copy
// stays beside the target.
void WriteInPlace(const std::string& path, const std::string& target, std::string_view text, TSaveSteps& steps) {
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        FailCreate(path, errno);
    const auto backup = SaveTemporary::Create(target);
    if (!backup)
        FailCreate(path, errno);
    if (!CopyOver(file.Get(), backup->Descriptor()) || !backup->NameAsBackup(target))
        FailCreate(path, errno);
    if (WriteWhole(file.Get(), text, steps) && file.Close())
        return;
    if (!Restore(target, *backup)) {
        backup->Keep();
        FailWrite();
    }
    steps.Fail();
}

// Writes all of text where a reader that goes away makes the write fail (EPIPE) instead of ending
// the program with SIGPIPE.
bool WriteFullyWithoutPipeSignal(int fd, std::string_view text, TSaveSteps& steps) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool written = steps.WriteFully(fd, text);
    const int error = errno;
    if (!written && error == EPIPE && !pendingBefore) {
        const timespec now{};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return written;
}

// Writes into a FIFO or a character device, which a file must never replace. It is opened without
// waiting: a FIFO that nobody reads is refused at once ("No such device or address") rather than
// holding the window until a reader comes.
void WriteIntoDevice(const std::string& path, const std::string& target, std::string_view text, TSaveSteps& steps) {
    FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        FailCreate(path, errno);
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        FailCreate(path, errno);
    if (!WriteFullyWithoutPipeSignal(file.Get(), text, steps) || !file.Close())
        steps.Fail();
}

void Save(const std::string& path, std::string_view text, TSaveSteps& steps) {
    const std::optional<std::string> resolved = ResolveSaveTarget(path);
    if (!resolved)
        FailCreate(path, errno);
    const std::string& target = *resolved;
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0) {
        if (errno != ENOENT)
            FailCreate(path, errno);
        RemoveStaleSaveTemporaries(DirectoryOf(target));
        ReplaceFile(path, target, nullptr, text, steps);
        return;
    }
    if (S_ISDIR(old.st_mode))
        FailCreate(path, EISDIR);
    CheckWritable(path, target, old);
    if (S_ISFIFO(old.st_mode) || S_ISCHR(old.st_mode)) {
        WriteIntoDevice(path, target, text, steps);
        return;
    }
    // A disk or a socket takes no text file.
    if (!S_ISREG(old.st_mode))
        FailCreate(path, ENOTSUP);
    RemoveStaleSaveTemporaries(DirectoryOf(target));
    // Another hard link would keep the old text if a new file took this name.
    if (old.st_nlink > 1 || !ReplaceFile(path, target, &old, text, steps))
        WriteInPlace(path, target, text, steps);
}

} // namespace

void SaveTextFile(const std::string& path, std::string_view text) {
    SaveTextFile(path, text, nullptr);
}

bool SaveTextFile(const std::string& path, std::string_view text,
                  const std::function<bool(std::size_t written)>& goOn) {
    TSaveSteps steps(goOn);
    try {
        Save(path, text, steps);
    } catch (const TSaveStopped&) {
        return false;
    }
    return true;
}
