// SPDX-License-Identifier: MIT
#include "core/SaveTemporaries.h"

#include "core/SaveTarget.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kNewTextMark = ".voduvi-save-";
constexpr std::string_view kOldTextMark = ".voduvi-backup-";
constexpr std::string_view kRandomPart = "XXXXXX";
constexpr std::size_t kMaxFileName = 255;
// How long a new, still empty temporary is spared: its save creates it and locks it at once.
constexpr time_t kCreationSeconds = 5;

// The target's name, cut where the temporary's whole name would be too long; never inside a
// multi-byte UTF-8 character.
std::string ShortenedName(const std::string& name) {
    const std::size_t room = kMaxFileName - 1 - kOldTextMark.size() - kRandomPart.size();
    if (name.size() <= room)
        return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

bool IsNewTextTemporaryName(std::string_view name) {
    const std::size_t tail = kNewTextMark.size() + kRandomPart.size();
    return name.size() > tail + 1 && name.front() == '.' &&
           name.substr(name.size() - tail, kNewTextMark.size()) == kNewTextMark;
}

// Whether the entry is a temporary that no save holds any more; fd is open on it.
bool IsStale(int fd, const struct stat& named) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return false;
    if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid() || opened.st_nlink != 1)
        return false;
    if (opened.st_size == 0 && std::time(nullptr) - opened.st_mtime < kCreationSeconds)
        return false;
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

void RemoveIfStale(int folder, const char* name) {
    struct stat named {};
    if (::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
        return;
    const FileDescriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0 || !IsStale(file.Get(), named))
        return;
    // Removed while locked: a save that finds it now could only be one that is starting, and
    // every save starts with a file of its own.
    struct stat again {};
    if (::fstatat(folder, name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_ino == named.st_ino &&
        again.st_dev == named.st_dev)
        ::unlinkat(folder, name, 0);
}

} // namespace

std::unique_ptr<SaveTemporary> SaveTemporary::Create(const std::string& target, Kind kind) {
    const std::string_view mark = kind == Kind::NewText ? kNewTextMark : kOldTextMark;
    std::string name = DirectoryOf(target) + "/." + ShortenedName(BaseNameOf(target));
    name.append(mark).append(kRandomPart);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The lock is held through a second descriptor, so it outlasts closing the first for writing.
    // Where the file system has no locks the save goes on without: only a stale check misses it.
    const int lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock >= 0)
        ::flock(lock, LOCK_EX | LOCK_NB);
    return std::unique_ptr<SaveTemporary>(new SaveTemporary(std::move(name), fd, lock));
}

SaveTemporary::SaveTemporary(std::string name, int fd, int lock) : m_name(std::move(name)), m_file(fd), m_lock(lock) {}

SaveTemporary::~SaveTemporary() {
    if (!m_kept)
        ::unlink(m_name.c_str());
}

void RemoveStaleSaveTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsNewTextTemporaryName(entry->d_name))
            RemoveIfStale(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}
