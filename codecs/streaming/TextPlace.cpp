// SPDX-License-Identifier: MIT
#include "codecs/streaming/TextPlace.h"

#include "codecs/streaming/ByteCounts.h"

#include <algorithm>
#include <cstring>

namespace {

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
