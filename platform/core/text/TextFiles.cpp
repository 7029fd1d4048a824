// SPDX-License-Identifier: MIT
#include "core/text/TextFiles.h"

#include "core/BigBuffers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Where the next CR or LF stands from `from` on; the end when there is none. Texts are mostly
// other bytes, so it looks at 16 of them at a time where it can.
std::size_t NextLineBreakByte(std::string_view bytes, std::size_t from) {
    const char* data = bytes.data();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)));
        if (found != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found)));
    }
#endif
    for (; i < bytes.size(); ++i)
        if (data[i] == '\r' || data[i] == '\n')
            return i;
    return bytes.size();
}

// The length of the line break at `at` (a CR or an LF): 2 for a CR LF pair, else 1.
std::size_t LineBreakLength(std::string_view bytes, std::size_t at) {
    return bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
}

// Where the first CR or LF stands that is not part of a CR LF pair; npos when there is none.
std::size_t FirstLoneLineBreak(std::string_view bytes) {
    for (std::size_t i = NextLineBreakByte(bytes, 0); i < bytes.size(); i = NextLineBreakByte(bytes, i + 2))
        if (LineBreakLength(bytes, i) == 1)
            return i;
    return std::string_view::npos;
}

} // namespace

std::string ToCrLfLineBreaks(std::string bytes) {
    const std::size_t first = FirstLoneLineBreak(bytes);
    if (first == std::string::npos)
        return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32);
    adviseHugePages(text.data(), text.capacity());
    text.append(bytes, 0, first);
    for (std::size_t i = first; i < bytes.size();) {
        const std::size_t lineBreak = NextLineBreakByte(bytes, i);
        text.append(bytes, i, lineBreak - i);
        if (lineBreak == bytes.size())
            break;
        text += "\r\n";
        i = lineBreak + LineBreakLength(bytes, lineBreak);
    }
    return text;
}
