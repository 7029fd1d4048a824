// SPDX-License-Identifier: MIT
#pragma once

#include "core/Descriptors.h"

#include <memory>
#include <string>

// The files a save keeps beside its target NAME while it runs, named so that anyone can tell them:
//   .NAME.voduvi-save-XXXXXX    unfinished: the new text, or a copy of the old text being made
//   .NAME.voduvi-backup-XXXXXX  a whole, flushed copy of the old text while NAME is written in place
// XXXXXX is random; NAME is cut short (at a character boundary) where the whole would pass the
// 255 bytes a file name may have. Each is created with mode 0600 and locked (flock) for as long as
// its save runs, which is how a later save tells a stale one from one in progress.
class SaveTemporary {
public:
    // Creates an unfinished file beside target. Returns nothing (errno set) when it cannot be created.
    static std::unique_ptr<SaveTemporary> Create(const std::string& target);
    // Removes the file unless Keep() was called.
    ~SaveTemporary();
    SaveTemporary(const SaveTemporary&) = delete;
    SaveTemporary& operator=(const SaveTemporary&) = delete;

    const std::string& Name() const { return m_name; }
    int Descriptor() const { return m_file.Get(); }
    // Closes the descriptor for writing and reports whether that succeeded; the file stays locked.
    bool CloseForWriting() { return m_file.Close(); }
    // The file has been moved over the target, or holds text that must not be lost: it stays.
    void Keep() { m_kept = true; }
    // Gives the file, once it holds a whole copy of target's old text and is flushed, a backup name
    // that no file has yet; a save killed before this leaves an unfinished file, never a backup
    // that is not whole. Returns false (errno set) when it cannot be renamed.
    bool NameAsBackup(const std::string& target);

private:
    SaveTemporary(std::string name, int fd, int lock);

    std::string m_name;
    FileDescriptor m_file;
    FileDescriptor m_lock;
    bool m_kept = false;
};

// Removes the unfinished files that earlier saves into folder left behind when they were killed:
// those of the pattern above that belong to this user, are regular files of one link, and are
// locked by no one; a still empty one is spared for a few seconds, since its save may not have
// locked it yet. Backups are never removed: a backup left behind may hold the only whole copy of
// its file's old text. Failures are ignored; a stale file only takes room.
void RemoveStaleSaveTemporaries(const std::string& folder);
