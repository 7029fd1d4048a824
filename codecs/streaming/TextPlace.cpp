// SPDX-License-Identifier: MIT
#include "codecs/streaming/TextPlace.h"

#include <algorithm>
#include <cstring>

namespace {

// How many lines end at p[0, n - 1), each byte judged with the one after it: an LF, or a CR that no
// LF follows. Sixteen bytes at a time, in the compilers' portable vectors: this runs over every
// byte that voduvi-cli decodes.
std::uint64_t CountLineEnds(const char* p, std::size_t n) {
    typedef unsigned char TBytes __attribute__((vector_size(16)));
    std::uint64_t count = 0;
    std::size_t i = 0;
    while (n - i >= 17) {
        // Each lane counts at most 255 line ends before the lanes are added up.
        const std::size_t end = i + std::min<std::size_t>(255, (n - 1 - i) / 16) * 16;
        TBytes counts{};
        for (; i < end; i += 16) {
            TBytes bytes, next;
            std::memcpy(&bytes, p + i, 16);
            std::memcpy(&next, p + i + 1, 16);
            counts -= reinterpret_cast<TBytes>((bytes == '\n') | ((bytes == '\r') & (next != '\n')));
        }
        for (int lane = 0; lane < 16; ++lane)
            count += counts[lane];
    }
    for (; i + 1 < n; ++i)
        count += (p[i] == '\n') | ((p[i] == '\r') & (p[i + 1] != '\n'));
    return count;
}

// Where the line that holds the end of p[0, n) starts, p having a line break: after its last CR or
// LF. The last LF is searched for first, so that a text without CR is not searched through for one.
std::size_t LastLineStart(const char* p, std::size_t n) {
    const void* lf = ::memrchr(p, '\n', n);
    const std::size_t afterLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - p) + 1 : 0;
    const void* cr = ::memrchr(p + afterLf, '\r', n - afterLf);
    return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - p) + 1 : afterLf;
}

} // namespace

TTextPosition Advanced(TTextPosition at, std::string_view bytes) {
    const std::uint64_t start = at.offset;
    at.offset += bytes.size();
    if (bytes.empty())
        return at;
    if (at.afterCr) { // the CR's line ends here, or just after an LF that completes it
        ++at.line;
        at.afterCr = false;
        const std::size_t lf = bytes.front() == '\n' ? 1 : 0;
        at.lineStart = start + lf;
        bytes.remove_prefix(lf);
        if (bytes.empty())
            return at;
    }
    const std::uint64_t bytesStart = at.offset - bytes.size();
    const std::uint64_t ends = CountLineEnds(bytes.data(), bytes.size()) + (bytes.back() == '\n' ? 1 : 0);
    // A CR at the end is settled by the byte after it.
    at.afterCr = bytes.back() == '\r';
    if (at.afterCr)
        bytes.remove_suffix(1);
    if (ends > 0) {
        at.line += ends;
        at.lineStart = bytesStart + LastLineStart(bytes.data(), bytes.size());
    }
    return at;
}

TLineColumn LineColumnAt(const TTextPosition& at, std::string_view rest) {
    if (at.afterCr && !rest.starts_with('\n'))
        return {at.line + 1, 1};
    return {at.line, at.offset - at.lineStart + 1};
}

std::string PlacedMessage(std::string_view name, const ECodecErrorAt& error) {
    const TLineColumn place = error.Place();
    return std::string(name) + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": " +
           error.Message();
}
