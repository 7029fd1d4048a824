// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Filling a fresh buffer of many megabytes costs more in page faults than in copying; asking
// the kernel for 2 MiB pages cuts the faults by a factor of 512. Call before writing the buffer.
// Small buffers are left alone.
void adviseHugePages(void* data, std::size_t size);

// A copy of bytes, with room for `spare` more, in a buffer advised as above.
std::string bigCopy(std::string_view bytes, std::size_t spare = 0);
