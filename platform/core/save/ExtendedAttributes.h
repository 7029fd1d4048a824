// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Gives the file open as fd exactly the extended attributes of the file at path (not followed if a
// link): each one copied, and any that fd has and path has not removed (such as an access list
// inherited from the folder). Returns false when any of them cannot be read or written, such as a
// security label this user may not set, or attributes on a file system that keeps none.
bool CopyExtendedAttributes(const std::string& path, int fd);
