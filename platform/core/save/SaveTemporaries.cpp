// SPDX-License-Identifier: MIT
#include "core/save/SaveTemporaries.h"

#include "core/save/SaveTarget.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kUnfinishedMark = ".voduvi-save-";
constexpr std::string_view kBackupMark = ".voduvi-backup-";
constexpr std::string_view kRandomPart = "XXXXXX";
constexpr std::size_t kMaxFileName = 255;
// How long a new, still empty temporary is spared: its save creates it and locks it at once.
constexpr time_t kCreationSeconds = 5;
// How many random backup names are tried before giving up, as mkstemp does.
constexpr int kBackupNameTries = 100;

// The target's name, cut where the temporary's whole name would be too long; never inside a
// multi-byte UTF-8 character.
std::string ShortenedName(const std::string& name) {
    const std::size_t room = kMaxFileName - 1 - kBackupMark.size() - kRandomPart.size();
    if (name.size() <= room)
        return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

// The name a file beside target has: ".NAME" and mark, then room for the random part.
std::string NameBeside(const std::string& target, std::string_view mark) {
    std::string name = DirectoryOf(target) + "/." + ShortenedName(BaseNameOf(target));
    name.append(mark);
    return name;
}

// Six random letters and digits, as mkstemp picks them; false (errno set) without a random source.
bool AppendRandomPart(std::string& name) {
    constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomPart.size()];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return false;
    for (const unsigned char byte : bytes)
        name.push_back(kCharacters[byte % kCharacters.size()]);
    return true;
}

// Renames from to to, failing with EEXIST where to exists. Where the file system renames only over
// what is there (NFS), a link and an unlink do the same.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

bool IsUnfinishedName(std::string_view name) {
    const std::size_t tail = kUnfinishedMark.size() + kRandomPart.size();
    return name.size() > tail + 1 && name.front() == '.' &&
           name.substr(name.size() - tail, kUnfinishedMark.size()) == kUnfinishedMark;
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

std::unique_ptr<SaveTemporary> SaveTemporary::Create(const std::string& target) {
    std::string name = NameBeside(target, kUnfinishedMark);
    name.append(kRandomPart);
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

bool SaveTemporary::NameAsBackup(const std::string& target) {
    for (int tries = 0; tries < kBackupNameTries; ++tries) {
        std::string name = NameBeside(target, kBackupMark);
        if (!AppendRandomPart(name))
            return false;
        if (RenameWithoutReplacing(m_name, name)) {
            m_name = std::move(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

SaveTemporary::~SaveTemporary() {
    if (!m_kept)
        ::unlink(m_name.c_str());
}

void RemoveStaleSaveTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsUnfinishedName(entry->d_name))
            RemoveIfStale(::dirfd(dir), entry->d_name);
    }
    ::closedir(dir);
}
