// SPDX-License-Identifier: MIT
// Soft line breaks for the quoted-printable kernels that spell out a block first. Built without any
// kernel's instruction set, so that every kernel may call it.
#include "codecs/kernels/X86Kernels.h"

#include <cstring>

namespace QuotedPrintableKernels {

namespace {

// Copies length bytes. A line's worth or less goes as two fixed-size moves that may overlap, which
// the compiler turns into plain loads and stores, instead of a call that sizes up each piece.
template <std::size_t Size> bool CopyAsTwo(char* to, const char* from, std::size_t length) {
    if (length < Size || length > 2 * Size)
        return false;
    std::memcpy(to, from, Size);
    std::memcpy(to + length - Size, from + length - Size, Size);
    return true;
}

void CopyPiece(char* to, const char* from, std::size_t length) {
    if (!CopyAsTwo<64>(to, from, length) && !CopyAsTwo<32>(to, from, length) && !CopyAsTwo<16>(to, from, length) &&
        !CopyAsTwo<8>(to, from, length))
        std::memcpy(to, from, length);
}

} // namespace

char* CutIntoLines(const char* chars, std::size_t length, char* out, int& lineLength) {
    std::size_t from = 0;
    for (;;) {
        // The character that would make the line one too long. "=" only ever starts an escape, so
        // it tells where the escape that holds this character ends.
        const std::size_t over = from + static_cast<std::size_t>(QuotedPrintable::kMaxOpenLine - lineLength);
        if (over >= length)
            break;
        // Worked out without branches: which of the three it is cannot be foretold.
        const char before = over > from ? chars[over - 1] : '\0';
        const std::size_t end = over + 1 + 2 * std::size_t{chars[over] == '='} + std::size_t{before == '='};
        CopyPiece(out, chars + from, end - from);
        out += end - from;
        std::memcpy(out, "=\r\n", 3);
        out += 3;
        lineLength = 0;
        from = end;
    }
    CopyPiece(out, chars + from, length - from);
    lineLength += static_cast<int>(length - from);
    return out + (length - from);
}

} // namespace QuotedPrintableKernels
