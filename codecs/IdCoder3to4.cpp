// SPDX-License-Identifier: MIT
#include "codecs/IdCoder3to4.h"

#include "core/BigBuffers.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

using ThreeToFourKernels::TDecodeLookups;
using ThreeToFourKernels::TKernel;

namespace {

// A stream is written from a buffer of this many characters, that stays in the cache.
constexpr std::size_t kChunkBytes = 3 * 4096;
constexpr std::size_t kChunkChars = kChunkBytes / 3 * 4;

// Scalar encoding of whole groups; length is a multiple of 3.
void EncodeGroups(const unsigned char* in, std::size_t length, char* out, const char* alphabet) {
    for (std::size_t i = 0; i < length; i += 3, out += 4) {
        const std::uint32_t v = std::uint32_t{in[i]} << 16 | std::uint32_t{in[i + 1]} << 8 | in[i + 2];
        out[0] = alphabet[v >> 18];
        out[1] = alphabet[(v >> 12) & 63];
        out[2] = alphabet[(v >> 6) & 63];
        out[3] = alphabet[v & 63];
    }
}

constexpr const char* kUneven = "Uneven size in DecodeToStream.";
constexpr const char* kInvalid = "Invalid character in DecodeToStream.";

// An uneven size is placed on the group left incomplete at the end: from its first character to
// its last, blanks between them included.
[[noreturn]] void RaiseUneven(std::size_t first, std::size_t last) {
    throw EIdException(kUneven, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last - first + 1));
}

// The characters from at to the next 64-byte boundary (a line of the cache, and the width of the
// widest kernels' loads and stores) when they make whole groups of four, else 0.
std::size_t CharsToAlignment(const char* at) {
    const std::size_t before = (64 - reinterpret_cast<std::uintptr_t>(at) % 64) % 64;
    return before % 4 == 0 ? before : 0;
}

// One decoding pass over a text, in place: the kernel takes the plain stretches, the scalar code
// below everything else. Output never overtakes input: after g groups at most 3g bytes are
// written, and those groups came from at least 4g characters.
class TDecodeRun {
public:
    TDecodeRun(char* text, std::size_t length, const TDecodeLookups& lookups, char fillChar, bool skipBlanks,
               bool padOptional)
        : m_text(text), m_length(length), m_out(reinterpret_cast<unsigned char*>(text)), m_lookups(lookups),
          m_fillChar(fillChar), m_skipBlanks(skipBlanks), m_padOptional(padOptional) {}

    std::size_t Run(const TKernel& kernel) {
        // The kernels read whole blocks of 64 characters, which go faster from a line of the cache
        // than across two: the scalar steps take the few groups before the first such line.
        PlainGroups(std::min(m_length, CharsToAlignment(m_text)));
        for (;;) {
            const auto [read, written] =
                kernel.decode(m_text + m_read, m_length - m_read, m_out + m_written, m_lookups, m_skipBlanks);
            m_read += read;
            m_written += written;
            m_groups += written / 3;
            // The scalar code takes over up to and including the group that stopped the kernel,
            // then gives the kernel another go.
            PlainGroups(m_length);
            // Blanks between groups, as the line breaks of mail text, need none of the full rules:
            // they are passed over and the kernel goes on with the next line.
            if (SkipBlanksBetweenGroups())
                continue;
            if (!SpecialGroup())
                return m_written;
        }
    }

private:
    // Groups of four plain characters, until another one comes or fewer than four remain before end.
    void PlainGroups(std::size_t end) {
        const auto& plain = m_lookups.plainValues;
        const auto* in = reinterpret_cast<const unsigned char*>(m_text);
        // In locals: the bytes written could be these very members, as far as the compiler knows,
        // which would make it store and load them again for every group.
        std::size_t read = m_read;
        unsigned char* out = m_out + m_written;
        while (end - read >= 4) {
            const unsigned char* g = in + read;
            const std::uint32_t a = plain[g[0]], b = plain[g[1]], c = plain[g[2]], d = plain[g[3]];
            if ((a | b | c | d) & 0x80) // kNotPlain has the top bit, values never do
                break;
            const std::uint32_t v = a << 18 | b << 12 | c << 6 | d;
            out[0] = static_cast<unsigned char>(v >> 16);
            out[1] = static_cast<unsigned char>(v >> 8);
            out[2] = static_cast<unsigned char>(v);
            read += 4;
            out += 3;
        }
        m_groups += (read - m_read) / 4;
        m_written += (read - m_read) / 4 * 3;
        m_read = read;
    }

    // Called where a group starts. False when no blank was skipped or nothing is left after them.
    bool SkipBlanksBetweenGroups() {
        if (!m_skipBlanks)
            return false;
        const std::size_t start = m_read;
        while (m_read < m_length && IsSkippedBlank(m_text[m_read]))
            ++m_read;
        return m_read > start && m_read < m_length;
    }

    // The full rules for the next group: blanks skipped (when asked), the pad character in
    // position 3 or 4, characters outside the alphabet. False when no character is left.
    bool SpecialGroup() {
        const std::size_t start = m_read;
        char g[4];
        int got = 0;
        while (got < 4 && m_read < m_length) {
            const char c = m_text[m_read++];
            if (!(m_skipBlanks && IsSkippedBlank(c)))
                g[got++] = c;
        }
        if (got == 0)
            return false;
        if (got < 4) {
            if (!CompletesByPads(static_cast<std::size_t>(got)))
                RaiseUnevenEnd(static_cast<std::size_t>(got));
            std::fill(g + got, g + 4, m_fillChar);
        }
        const auto& values = m_lookups.values;
        const std::uint32_t t1 = values[static_cast<unsigned char>(g[0])];
        const std::uint32_t t2 = values[static_cast<unsigned char>(g[1])];
        const std::uint32_t t3 = values[static_cast<unsigned char>(g[2])];
        const std::uint32_t t4 = values[static_cast<unsigned char>(g[3])];
        const int bytes = g[2] == m_fillChar ? 1 : g[3] == m_fillChar ? 2 : 3;
        // Only characters whose bits reach a byte that is output must be in the alphabet.
        if (t1 == kNotInAlphabet || t2 == kNotInAlphabet || (bytes >= 2 && t3 == kNotInAlphabet) ||
            (bytes == 3 && t4 == kNotInAlphabet))
            RaiseInvalid(start);
        const std::uint32_t v = t1 << 18 | t2 << 12 | t3 << 6 | t4;
        m_out[m_written++] = static_cast<unsigned char>(v >> 16);
        if (bytes >= 2)
            m_out[m_written++] = static_cast<unsigned char>(v >> 8);
        if (bytes == 3)
            m_out[m_written++] = static_cast<unsigned char>(v);
        ++m_groups;
        return true;
    }

    // An uneven count of characters is reported first, as if it had been counted before decoding.
    // Decoding stopped at start, so the text from there on is still intact. The place is found
    // here, away from the decoding loop, which it would slow down: the first character of the group
    // at start whose value would reach an output byte and that is outside the alphabet.
    [[noreturn, gnu::cold, gnu::noinline]] void RaiseInvalid(std::size_t start) const {
        if (m_skipBlanks) {
            const auto remaining = static_cast<std::size_t>(
                std::count_if(m_text + start, m_text + m_length, [](char c) { return !IsSkippedBlank(c); }));
            if (const std::size_t left = (m_groups * 4 + remaining) % 4; left != 0 && !CompletesByPads(left))
                RaiseUnevenEnd(left);
        }
        // A last group that pads complete holds fewer than four characters.
        std::size_t at[4];
        std::size_t got = 0;
        for (std::size_t i = start; got < 4 && i < m_length; ++i)
            if (!(m_skipBlanks && IsSkippedBlank(m_text[i])))
                at[got++] = i;
        const auto padAt = [&](std::size_t k) { return k >= got || m_text[at[k]] == m_fillChar; };
        const auto outside = [&](std::size_t k) {
            return m_lookups.values[static_cast<unsigned char>(m_text[at[k]])] == kNotInAlphabet;
        };
        const int bytes = padAt(2) ? 1 : padAt(3) ? 2 : 3;
        const std::size_t invalid = outside(0) ? at[0] : outside(1) ? at[1] : bytes >= 2 && outside(2) ? at[2] : at[3];
        throw EIdException(kInvalid, static_cast<std::int64_t>(invalid), 1);
    }

    // Whether a last group of `left` characters is whole without its pads: 2 or 3 characters, when
    // padding is optional; a single one never is.
    bool CompletesByPads(std::size_t left) const { return m_padOptional && left >= 2; }

    // The last `left` characters that are not skipped form the incomplete group.
    [[noreturn, gnu::cold, gnu::noinline]] void RaiseUnevenEnd(std::size_t left) const {
        std::size_t first = m_length, last = 0;
        for (std::size_t found = 0; found < left;) {
            --first;
            if (m_skipBlanks && IsSkippedBlank(m_text[first]))
                continue;
            if (found++ == 0)
                last = first;
        }
        RaiseUneven(first, last);
    }

    char* m_text;
    std::size_t m_length;
    unsigned char* m_out;
    const TDecodeLookups& m_lookups;
    char m_fillChar;
    bool m_skipBlanks;
    bool m_padOptional;
    std::size_t m_read = 0;    // characters taken from m_text
    std::size_t m_written = 0; // bytes put at m_out
    std::size_t m_groups = 0;  // groups decoded
};

} // namespace

TIdEncoder3to4::TIdEncoder3to4(TComponent* owner, std::string_view alphabet, char fillChar)
    : TIdEncoder(owner), m_codingTable(alphabet), m_fillChar(fillChar) {
    if (m_codingTable.size() != 64)
        throw std::invalid_argument("a three-to-four alphabet has 64 characters");
}

std::array<char, 4> TIdEncoder3to4::EncodeGroup(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) const {
    const std::string& a = m_codingTable;
    return {a[b1 >> 2], a[((b1 & 3) << 4) | (b2 >> 4)], a[((b2 & 15) << 2) | (b3 >> 6)], a[b3 & 63]};
}

std::string TIdEncoder3to4::Encode(TStream& source, std::int32_t count) {
    return GroupsText(source, count);
}

void TIdEncoder3to4::EncodeToStream(TStream& source, std::int32_t count, TStream& dest) {
    WriteGroups(source, count, dest);
}

void TIdEncoder3to4::EncodeTextInto(std::string_view text, std::string& out) {
    out.resize(WriteGroupsAt(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out, 0));
}

void TIdEncoder3to4::CheckWholeGroups(std::int32_t count) {
    if (count != kAllBytes && count % 3 > 0)
        throw EIdException("Uneven size in Encode.");
}

std::size_t TIdEncoder3to4::EncodeBytes(const unsigned char* in, std::size_t length, char* out,
                                        const TKernel& kernel) const {
    const char* alphabet = m_codingTable.data();
    const std::size_t whole = length / 3 * 3;
    // The kernels store whole blocks of 64 characters, which go faster into a line of the cache
    // than across two: the scalar steps write the few groups before the first such line.
    const std::size_t head = std::min(whole, CharsToAlignment(out) / 4 * 3);
    EncodeGroups(in, head, out, alphabet);
    const std::size_t fast = head + kernel.encode(in + head, whole - head, out + head / 3 * 4, alphabet);
    EncodeGroups(in + fast, whole - fast, out + fast / 3 * 4, alphabet);
    char* end = out + whole / 3 * 4;
    if (const std::size_t rest = length - whole; rest > 0) {
        const auto group = EncodeGroup(in[whole], rest > 1 ? in[whole + 1] : 0, 0);
        *end++ = group[0];
        *end++ = group[1];
        *end++ = rest > 1 ? group[2] : m_fillChar;
        *end++ = m_fillChar;
    }
    return static_cast<std::size_t>(end - out);
}

char* TIdEncoder3to4::Lengthen(std::string& out, std::size_t size) {
    // With no zero fill, which would cost as much as the encoding: the caller writes every new
    // character, straight into the string. The size is the one asked for, not the operation's
    // argument: GCC 12's library passes the new capacity there, which can be larger.
    if (out.capacity() < size) {
        out.reserve(size);
        // Before the characters touch it: a big text's pages fault in 2 MiB at a time.
        adviseHugePages(out.data(), out.capacity());
    }
    if (out.size() < size)
        out.resize_and_overwrite(size, [size](char*, std::size_t) { return size; });
    return out.data();
}

std::size_t TIdEncoder3to4::WriteGroupsAt(const unsigned char* in, std::size_t length, std::string& out,
                                          std::size_t at) const {
    const std::size_t end = at + EncodedLength(length);
    EncodeBytes(in, length, Lengthen(out, end) + at, ThreeToFourKernels::ActiveKernel());
    return end;
}

std::string TIdEncoder3to4::GroupsText(TStream& source, std::int32_t count) const {
    CheckWholeGroups(count);
    const std::int64_t bytes = BytesToEncode(source, count);
    if (const unsigned char* in = source.ReadDirect(bytes)) {
        std::string text;
        WriteGroupsAt(in, static_cast<std::size_t>(bytes), text, 0);
        return text;
    }
    TStringStream text;
    text.Reserve(EncodedLength(static_cast<std::size_t>(bytes)));
    WriteGroups(source, count, text);
    return text.TakeDataString();
}

void TIdEncoder3to4::WriteGroups(TStream& source, std::int32_t count, TStream& dest) const {
    CheckWholeGroups(count);
    const TKernel& kernel = ThreeToFourKernels::ActiveKernel();
    unsigned char copy[kChunkBytes];     // for a source that does not hold its bytes in memory
    alignas(64) char chunk[kChunkChars]; // on a line of the cache: EncodeBytes then needs no scalar head
    ForEachSourceBlock(source, count, kChunkBytes, copy, [&](const unsigned char* in, std::size_t take) {
        dest.WriteBuffer(chunk, static_cast<std::int64_t>(EncodeBytes(in, take, chunk, kernel)));
    });
}

void TIdEncoder3to4::ForEachSourceBlock(TStream& source, std::int32_t count, std::size_t blockBytes,
                                        unsigned char* copy,
                                        const std::function<void(const unsigned char*, std::size_t)>& encode) {
    for (std::int64_t remaining = BytesToEncode(source, count); remaining > 0;) {
        const auto want =
            static_cast<std::size_t>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(blockBytes)));
        std::size_t take = want;
        const unsigned char* in = source.ReadDirect(static_cast<std::int64_t>(want));
        if (!in) {
            take = static_cast<std::size_t>(source.Read(copy, static_cast<std::int64_t>(want)));
            in = copy;
        }
        remaining = take < want ? 0 : remaining - static_cast<std::int64_t>(take);
        encode(in, take);
    }
}

TIdDecoder4to3::TIdDecoder4to3(TComponent* owner, const TIdDecodeTable& table, char fillChar)
    : TIdDecoder(owner), m_decodeTable(table), m_fillChar(fillChar),
      m_lookups(ThreeToFourKernels::MakeDecodeLookups(table, fillChar)) {}

void TIdDecoder4to3::SetFillChar(char fillChar) {
    m_fillChar = fillChar;
    m_lookups = ThreeToFourKernels::MakeDecodeLookups(m_decodeTable, fillChar);
}

std::array<std::uint8_t, 3> TIdDecoder4to3::DecodeGroup(char c1, char c2, char c3, char c4) const {
    const auto value = [this](char c) -> std::uint32_t { return m_lookups.values[static_cast<unsigned char>(c)]; };
    const std::uint32_t v = (value(c1) << 18) | (value(c2) << 12) | (value(c3) << 6) | value(c4);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

void TIdDecoder4to3::DecodeToStream(std::string text, TStream& dest) {
    if (const std::size_t left = text.size() % 4; left != 0)
        RaiseUneven(text.size() - left, text.size() - 1);
    const std::size_t produced = DecodeInPlace(text.data(), text.size());
    WriteDecoded(std::move(text), produced, dest);
}

std::size_t TIdDecoder4to3::DecodeInPlace(char* text, std::size_t length) const {
    return Decode(text, length, false, false);
}

std::size_t TIdDecoder4to3::DecodeInPlaceSkippingBlanks(char* text, std::size_t length) const {
    return Decode(text, length, true, false);
}

std::size_t TIdDecoder4to3::DecodeInPlaceSkippingBlanksUnpadded(char* text, std::size_t length) const {
    return Decode(text, length, true, true);
}

std::size_t TIdDecoder4to3::Decode(char* text, std::size_t length, bool skipBlanks, bool padOptional) const {
    return TDecodeRun(text, length, m_lookups, m_fillChar, skipBlanks, padOptional)
        .Run(ThreeToFourKernels::ActiveKernel());
}

void TIdDecoder4to3::WriteDecoded(std::string text, std::size_t produced, TStream& dest) {
    if (produced == 0)
        return;
    text.resize(produced);
    dest.WriteOwned(std::move(text));
}
