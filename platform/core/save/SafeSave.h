// SPDX-License-Identifier: MIT
#pragma once

#include "core/text/TextFiles.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Writes text byte for byte, adding nothing, over any file of that name, so that a failure never
// leaves a damaged file:
// - A new file, or one whose owner, group, permissions and extended attributes a new file can take,
//   is replaced: the text goes to a new file beside it (see SaveTemporaries.h) that is moved over
//   it only when complete and flushed.
// - A file of another owner or group than this user can give, with attributes that cannot be
//   copied, or with other hard links, is written in place, after its old text is copied aside; the
//   old text is put back if the writing fails.
// - A FIFO or a character device is written into, never replaced; one that nobody reads is refused.
//   A block device or a socket is refused ("Operation not supported").
// - A symbolic link stays: the file it names gets the text (see SaveTarget.h).
// A read-only target is refused like one that cannot be created. Raises EFCreateError ("Cannot
// create file "<path>". <reason>") when the file cannot be created, replaced or opened, with
// nothing written; EWriteError ("Stream write error") when writing stops short.
void SaveTextFile(const std::string& path, std::string_view text);
// The same, asking goOn with the bytes written so far before each few megabytes. When it says no,
// the save stops and returns false: a new file is not made, a replaced one keeps its old text (its
// new file is removed), a file written in place gets its old text back; a FIFO or a device keeps
// what it was sent. Returns true when the text was saved.
bool SaveTextFile(const std::string& path, std::string_view text, const std::function<bool(std::size_t written)>& goOn);
