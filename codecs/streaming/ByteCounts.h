// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// The counting passes that run over every byte voduvi-cli decodes: 64 bytes at a time where the
// processor has AVX-512, 32 where it has AVX2 (unless VODUVI_KERNEL holds the coders below
// either), 16 elsewhere.

// How many bytes of text[0, length) are TAB, LF, CR or space: the blanks Base64 decoding skips.
std::size_t CountBlanks(const char* text, std::size_t length);

// How many lines end in p[0, n - 1), each byte judged with the one after it: an LF, or a CR that
// no LF follows.
std::uint64_t CountLineEnds(const char* p, std::size_t n);
