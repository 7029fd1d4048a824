// SPDX-License-Identifier: MIT
#include "cli/TextPlace.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The first CR or LF in [from, end), or end.
const char* NextBreak(const char* from, const char* end) {
    // Each memchr finds the first byte of its kind in the range, and the earlier of the two is the
    // first break. For "ab\r\ncd", LF is at 3 and CR at 2, so the CR at 2 is returned.
    const auto size = static_cast<std::size_t>(end - from);
    const void* lf = std::memchr(from, '\n', size);
    const void* cr = std::memchr(from, '\r', size);
    const char* found = end;
    if (lf)
        found = static_cast<const char*>(lf);
    if (cr)
        found = std::min(found, static_cast<const char*>(cr));
    return found;
}

} // namespace

void TTextPlace::Feed(std::string_view bytes) {
    m_kept.append(bytes);
}

void TTextPlace::Pass(std::uint64_t offset) {
    CheckKept(offset);
    // The count is taken before the erase because CountTo reads the kept bytes that are about to
    // go.
    const TCount passed = CountTo(offset);
    m_kept.erase(0, static_cast<std::size_t>(offset - m_passed.offset));
    m_passed = passed;
}

TLineColumn TTextPlace::At(std::uint64_t offset) const {
    CheckKept(offset);
    const TCount count = CountTo(offset);
    const std::size_t at = static_cast<std::size_t>(offset - m_passed.offset);
    if (count.afterCr && count.lineStart == offset && at < m_kept.size() && m_kept[at] == '\n')
        return {count.line - 1, offset - count.previousLineStart + 1};
    return {count.line, offset - count.lineStart + 1};
}

TTextPlace::TCount TTextPlace::CountTo(std::uint64_t offset) const {
    TCount count = m_passed;
    const char* const begin = m_kept.data();
    const char* const end = begin + (offset - m_passed.offset);
    const auto absolute = [&](const char* p) { return m_passed.offset + static_cast<std::uint64_t>(p - begin); };
    for (const char* p = begin; (p = NextBreak(p, end)) != end; ++p) {
        // An LF right after a CR, even one counted in an earlier piece, opens no new line; only
        // lineStart moves past it.
        if (*p == '\n' && count.afterCr && absolute(p) == count.lineStart) {
            ++count.lineStart; // the LF of a CR LF: the line began after it
        } else {
            ++count.line;
            count.previousLineStart = count.lineStart;
            count.lineStart = absolute(p) + 1;
        }
        // afterCr describes only the latest break, so a CR followed by other bytes and then an LF
        // counts two breaks.
        count.afterCr = *p == '\r';
    }
    count.offset = offset;
    return count;
}

void TTextPlace::CheckKept(std::uint64_t offset) const {
    // Offsets before m_passed.offset were let go by Pass, and offsets past Fed() were never fed.
    if (offset < m_passed.offset || offset > Fed())
        throw std::out_of_range("a place outside the input's kept bytes");
}

void RaiseAtPlace(const EIdException& error, const TTextPlace& place, std::uint64_t textStart) {
    if (!error.HasPlace())
        throw error;
    // The decoder's offset is relative to the text it was given, so textStart is added to make it
    // an input offset.
    throw ECodecErrorAt(error.Message(), place.At(textStart + static_cast<std::uint64_t>(error.Offset())));
}

std::string PlacedMessage(std::string_view name, const ECodecErrorAt& error) {
    const TLineColumn place = error.Place();
    // For example "in.b64:3:7: " followed by the decoder's message.
    return std::string(name) + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": " +
           error.Message();
}
