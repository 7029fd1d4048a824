// SPDX-License-Identifier: MIT
// Soft line breaks for the quoted-printable kernels that spell out a block first. Built without any
// kernel's instruction set, so that every kernel may call it.
#include "codecs/IdCoderQuotedPrintable.h"
#include "codecs/kernels/X86Kernels.h"

#include <cstring>

namespace QuotedPrintableKernels {

char* CutIntoLines(const char* chars, std::size_t length, char* out, int& lineLength) {
    std::size_t from = 0;
    for (;;) {
        // The character that would make the line one too long. "=" only ever starts an escape, so
        // it tells where the escape that holds this character ends.
        const std::size_t over = from + static_cast<std::size_t>(QuotedPrintable::kMaxOpenLine - lineLength);
        if (over >= length)
            break;
        const std::size_t end = over + (chars[over] == '=' ? 3 : over > from && chars[over - 1] == '=' ? 2 : 1);
        std::memcpy(out, chars + from, end - from);
        out += end - from;
        std::memcpy(out, "=\r\n", 3);
        out += 3;
        lineLength = 0;
        from = end;
    }
    std::memcpy(out, chars + from, length - from);
    lineLength += static_cast<int>(length - from);
    return out + (length - from);
}

} // namespace QuotedPrintableKernels
