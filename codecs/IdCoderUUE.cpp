// SPDX-License-Identifier: MIT
#include "IdCoderUUE.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A length character can count no more than 63 bytes; longer texts are cut into lines of 45 bytes,
// the customary line of these formats, each of which encodes to 60 characters of groups.
constexpr std::size_t kOneLineMaxBytes = 63;
constexpr std::size_t kLineBytes = 45;
constexpr std::size_t kLineGroupChars = kLineBytes / 3 * 4;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsBlank);
}

// The lines that wrap a uuencoded or xxencoded file: "begin 644 name" and "end".
bool IsFramingLine(std::string_view line) {
    return line.starts_with("begin ") || (line.starts_with("end") && IsBlankLine(line.substr(3)));
}

// Texts of many lines are encoded a block of whole lines at a time, so the groups pass through a
// small buffer on their way into the lines.
constexpr std::int64_t kBlockBytes = kLineBytes * 1024;

} // namespace

std::string TIdEncoderUUEBase::Encode(TStream& source, std::int32_t count) {
    const std::int64_t byteCount = std::min<std::int64_t>(count, source.Size() - source.Position());
    if (byteCount > static_cast<std::int64_t>(kOneLineMaxBytes)) {
        if (count != kAllBytes && count % 3 > 0)
            throw EIdException("Uneven size in Encode.");
        return EncodeLines(source, count, static_cast<std::size_t>(byteCount));
    }
    const std::int64_t start = source.Position();
    std::string groups = TIdEncoder3to4::Encode(source, count);
    return CodingTable()[static_cast<std::size_t>(source.Position() - start)] + groups;
}

std::string TIdEncoderUUEBase::EncodeLines(TStream& source, std::int32_t count, std::size_t byteCount) {
    const std::size_t lines = (byteCount + kLineBytes - 1) / kLineBytes;
    std::string text((byteCount + 2) / 3 * 4 + lines + 2 * (lines - 1), '\0');
    char* out = text.data();
    std::size_t done = 0;
    while (done < byteCount) {
        // Blocks are whole lines and so multiples of 3; the last one asks for what the caller did.
        const bool lastBlock = byteCount - done <= static_cast<std::size_t>(kBlockBytes);
        const std::int32_t ask = !lastBlock           ? static_cast<std::int32_t>(kBlockBytes)
                                 : count == kAllBytes ? kAllBytes
                                                      : count - static_cast<std::int32_t>(done);
        const std::string groups = TIdEncoder3to4::Encode(source, ask);
        const std::size_t blockBytes = lastBlock ? byteCount - done : static_cast<std::size_t>(kBlockBytes);
        for (std::size_t from = 0; from < groups.size(); from += kLineGroupChars) {
            const std::size_t chars = std::min(kLineGroupChars, groups.size() - from);
            const std::size_t lineBytes = std::min(kLineBytes, blockBytes - from / kLineGroupChars * kLineBytes);
            *out++ = CodingTable()[lineBytes];
            std::memcpy(out, groups.data() + from, chars);
            out += chars;
            if (out != text.data() + text.size()) {
                *out++ = '\r';
                *out++ = '\n';
            }
        }
        done += blockBytes;
    }
    return text;
}

void TIdDecoderUUEBase::DecodeToStream(std::string text, TStream& dest) {
    DecodeLines(text, dest, false);
}

void TIdDecoderUUE::DecodeToStream(std::string text, TStream& dest) {
    DecodeLines(text, dest, true);
}

void TIdDecoderUUEBase::DecodeLines(std::string_view text, TStream& dest, bool spacesAreZero) const {
    const char zero = ZeroCharacter();
    // The groups of all lines, decoded together at the end so that the output is written once.
    std::string groups;
    groups.reserve(text.size());
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineEnd = p;
        while (lineEnd < end && !IsLineBreak(*lineEnd))
            ++lineEnd;
        const std::string_view line(p, static_cast<std::size_t>(lineEnd - p));
        if (!IsBlankLine(line) && !IsFramingLine(line))
            AppendLineGroups(line, spacesAreZero, zero, groups);
        p = lineEnd;
        if (p < end)
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
    }
    const std::size_t produced = DecodeInPlace(groups.data(), groups.size());
    WriteDecoded(std::move(groups), produced, dest);
}

// Appends the groups that the line's length character asks for: the line's own characters, the
// character for 0 where the line is too short, and FillChar in the pad positions.
void TIdDecoderUUEBase::AppendLineGroups(std::string_view line, bool spacesAreZero, char zero,
                                         std::string& groups) const {
    const auto valueOf = [&](char c) -> char { return spacesAreZero && c == ' ' ? '`' : c; };
    const auto lengthCode = static_cast<unsigned char>(valueOf(line[0]));
    const std::uint8_t count = lengthCode >= 1 && lengthCode <= 127 ? DecodeTable()[lengthCode - 1] : kNotInAlphabet;
    if (count == kNotInAlphabet)
        throw EIdException("Invalid character in DecodeToStream.");

    const std::size_t length = (count + 2u) / 3 * 4;
    const std::size_t at = groups.size();
    groups.resize(at + length, zero);
    const std::size_t present = std::min(length, line.size() - 1);
    std::transform(line.begin() + 1, line.begin() + 1 + static_cast<std::ptrdiff_t>(present), groups.begin() + at,
                   valueOf);
    if (count % 3 > 0)
        groups[at + length - 1] = FillChar();
    if (count % 3 == 1)
        groups[at + length - 2] = FillChar();
}

char TIdDecoderUUEBase::ZeroCharacter() const {
    const TIdDecodeTable& table = DecodeTable();
    return static_cast<char>(std::find(table.begin(), table.end(), 0) - table.begin() + 1);
}
