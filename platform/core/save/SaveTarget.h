// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

// The file that a save writes: a symbolic link is followed to the file it names, through a chain of
// links, each relative one against its own link's folder. So the links stay and the file at the end
// gets the text, whether it exists yet or not. Returns nothing (errno set) when a link cannot be
// read, or ELOOP when the links go round (or run longer than the system would follow).
std::optional<std::string> ResolveSaveTarget(const std::string& path);

// The folder of a path ("." for a bare name) and its last part.
std::string DirectoryOf(const std::string& path);
std::string BaseNameOf(const std::string& path);
