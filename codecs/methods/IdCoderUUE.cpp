// SPDX-License-Identifier: MIT
#include "codecs/methods/IdCoderUUE.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using ThreeToFourKernels::TKernel;

namespace {

constexpr std::size_t kLineGroupChars = TIdEncoderUUEBase::kLineBytes / 3 * 4; // each line's groups

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsBlank);
}

// The lines that wrap a uuencoded or xxencoded file: "begin 644 name" and "end".
bool IsFramingLine(std::string_view line) {
    return line.starts_with("begin ") || (line.starts_with("end") && IsBlankLine(line.substr(3)));
}

std::size_t LineBreakLength(std::string_view text, std::size_t at) {
    if (at == text.size())
        return 0;
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

// Finds where lines end (at CR LF, LF or CR). Keeps the next CR and the next LF it has found, so
// that a text with only one kind of line break is not searched to its end for the other at every
// line.
class LineBreaks {
public:
    explicit LineBreaks(std::string_view text) : m_text(text), m_nextCr(text.find('\r')), m_nextLf(text.find('\n')) {}

    // The position of the first CR or LF at or after from, or the text's size.
    std::size_t Next(std::size_t from) {
        if (m_nextCr < from)
            m_nextCr = m_text.find('\r', from);
        if (m_nextLf < from)
            m_nextLf = m_text.find('\n', from);
        return std::min({m_nextCr, m_nextLf, m_text.size()});
    }

private:
    std::string_view m_text;
    std::size_t m_nextCr, m_nextLf;
};

// Texts of many lines are encoded a block of whole lines at a time: the block's groups go to a
// buffer that stays in the cache, and from there into their lines.
constexpr std::size_t kBlockBytes = TIdEncoderUUEBase::kLineBytes * 256;

// The characters of the lines that length bytes make, each line with its CR LF.
constexpr std::size_t LinesLength(std::size_t length) {
    const std::size_t rest = length % TIdEncoderUUEBase::kLineBytes;
    return length / TIdEncoderUUEBase::kLineBytes * (1 + kLineGroupChars + 2) +
           (rest > 0 ? 1 + TIdEncoder3to4::EncodedLength(rest) + 2 : 0);
}

// Gathered groups are decoded in chunks of about this many characters, so that the lines whose
// groups are pending stay few.
constexpr std::size_t kDecodeChunk = 64 * 1024;

} // namespace

std::string TIdEncoderUUEBase::Encode(TStream& source, std::int32_t count) {
    CheckWholeGroups(count);
    const std::int64_t byteCount = BytesToEncode(source, count);
    if (const unsigned char* in = source.ReadDirect(byteCount)) {
        std::string text;
        text.resize(WriteTextAt(in, static_cast<std::size_t>(byteCount), text, 0));
        return text;
    }
    TStringStream text;
    text.Reserve(LinesLength(static_cast<std::size_t>(byteCount)));
    EncodeToStream(source, count, text);
    return text.TakeDataString();
}

void TIdEncoderUUEBase::EncodeToStream(TStream& source, std::int32_t count, TStream& dest) {
    CheckWholeGroups(count);
    const std::int64_t byteCount = BytesToEncode(source, count);
    if (byteCount > static_cast<std::int64_t>(kOneLineMaxBytes))
        return EncodeLines(source, byteCount, dest);
    const std::int64_t start = source.Position();
    const std::string groups = GroupsText(source, count);
    const char lengthChar = CodingTable()[static_cast<std::size_t>(source.Position() - start)];
    dest.WriteBuffer(&lengthChar, 1);
    dest.WriteBuffer(groups.data(), static_cast<std::int64_t>(groups.size()));
}

void TIdEncoderUUEBase::EncodeTextInto(std::string_view text, std::string& out) {
    out.resize(WriteTextAt(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out, 0));
}

std::size_t TIdEncoderUUEBase::WriteTextAt(const unsigned char* in, std::size_t length, std::string& out,
                                           std::size_t at) const {
    if (length <= kOneLineMaxBytes) {
        Lengthen(out, at + 1)[at] = CodingTable()[length];
        return WriteGroupsAt(in, length, out, at + 1);
    }
    const TKernel& kernel = ThreeToFourKernels::ActiveKernel();
    char* const begin = Lengthen(out, at + LinesLength(length)) + at;
    char* end = begin;
    for (std::size_t done = 0; done < length; done += kBlockBytes)
        end = WriteBlockLines(in + done, std::min(length - done, kBlockBytes), end, kernel);
    return at + static_cast<std::size_t>(end - begin) - 2; // no CR LF after the last line
}

char* TIdEncoderUUEBase::WriteBlockLines(const unsigned char* in, std::size_t length, char* out,
                                         const TKernel& kernel) const {
    alignas(64) char groups[EncodedLength(kBlockBytes)]; // on a line of the cache: no scalar head
    EncodeBytes(in, length, groups, kernel);
    for (std::size_t from = 0; from < length; from += kLineBytes) {
        const std::size_t lineBytes = std::min(kLineBytes, length - from);
        const std::size_t chars = EncodedLength(lineBytes);
        *out++ = CodingTable()[lineBytes];
        std::memcpy(out, groups + from / 3 * 4, chars);
        out += chars;
        *out++ = '\r';
        *out++ = '\n';
    }
    return out;
}

void TIdEncoderUUEBase::EncodeLines(TStream& source, std::int64_t byteCount, TStream& dest) {
    const TKernel& kernel = ThreeToFourKernels::ActiveKernel();
    std::vector<unsigned char> copy(kBlockBytes); // for a source that does not hold its bytes in memory
    // Each block's lines are formed behind a CR LF and written whole but for their last CR LF, which
    // the next block writes first: no CR LF follows the last line, wherever the source ends.
    std::vector<char> lines(2 + LinesLength(kBlockBytes));
    lines[0] = '\r';
    lines[1] = '\n';
    // Blocks are whole lines, so only the last one can end in a short group; the first short read
    // ends the text.
    for (std::int64_t remaining = byteCount; remaining > 0;) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kBlockBytes));
        std::size_t take = want;
        const unsigned char* in = source.ReadDirect(static_cast<std::int64_t>(want));
        if (!in) {
            take = static_cast<std::size_t>(source.Read(copy.data(), static_cast<std::int64_t>(want)));
            in = copy.data();
        }
        if (take == 0)
            break;
        const char* begin = remaining == byteCount ? lines.data() + 2 : lines.data();
        const char* end = WriteBlockLines(in, take, lines.data() + 2, kernel) - 2;
        dest.WriteBuffer(begin, end - begin);
        remaining = take < want ? 0 : remaining - static_cast<std::int64_t>(take);
    }
}

void TIdDecoderUUEBase::DecodeToStream(std::string text, TStream& dest) {
    DecodeLines(std::move(text), dest, false);
}

void TIdDecoderUUE::DecodeToStream(std::string text, TStream& dest) {
    DecodeLines(std::move(text), dest, true);
}

void TIdDecoderUUEBase::DecodeLines(std::string text, TStream& dest, bool spacesAreZero) const {
    const char zero = ZeroCharacter();
    LineBreaks breaks(text);
    // The groups of the lines are gathered at the front of the text's own buffer, behind the part
    // still to be read, and decoded there a chunk at a time, so that the output is written once and
    // a failure can still be traced to its line. Only a line shorter than its count can make them
    // overtake that part: from such a line on they are gathered in a buffer of their own.
    TGatheredGroups gathered;
    std::string spill;
    bool spilled = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineEnd = breaks.Next(start);
        const std::size_t next = lineEnd + LineBreakLength(text, lineEnd);
        const std::string_view line(text.data() + start, lineEnd - start);
        const std::size_t lineStart = start;
        start = next;
        if (IsBlankLine(line) || IsFramingLine(line))
            continue;
        const std::uint8_t count = LineByteCount(line[0], spacesAreZero);
        if (count == kNotInAlphabet) {
            // A failing character of a line before this one comes first, as it stands first.
            DecodeGathered(spilled ? spill : text, gathered);
            throw EIdException("Invalid character in DecodeToStream.", static_cast<std::int64_t>(lineStart), 1);
        }
        const std::size_t length = (count + 2u) / 3 * 4;
        if (length == 0)
            continue;
        if (!spilled && gathered.End() + length > next) {
            spill.assign(text, 0, gathered.End());
            spilled = true;
        }
        std::string& buffer = spilled ? spill : text;
        if (spilled)
            spill.resize(gathered.End() + length);
        WriteLineGroups(line, count, spacesAreZero, zero, buffer.data() + gathered.End());
        gathered.Add(length, lineStart + 1, std::min(length, line.size() - 1));
        if (gathered.Pending() >= kDecodeChunk)
            DecodeGathered(buffer, gathered);
    }
    std::string& buffer = spilled ? spill : text;
    DecodeGathered(buffer, gathered);
    WriteDecoded(std::move(buffer), gathered.Decoded(), dest);
}

void TIdDecoderUUEBase::DecodeGathered(std::string& buffer, TGatheredGroups& gathered) const {
    try {
        gathered.MarkDecoded(DecodeInPlace(buffer.data() + gathered.Decoded(), gathered.Pending()));
    } catch (const EIdException& e) {
        const std::size_t at = gathered.TextOffset(static_cast<std::size_t>(e.Offset()));
        throw EIdException(e.Message(), static_cast<std::int64_t>(at), 1);
    }
}

std::uint8_t TIdDecoderUUEBase::LineByteCount(char lengthChar, bool spacesAreZero) const {
    const auto code = static_cast<unsigned char>(spacesAreZero && lengthChar == ' ' ? '`' : lengthChar);
    return code >= 1 && code <= 127 ? DecodeTable()[code - 1] : kNotInAlphabet;
}

// Writes the groups that the line's count asks for: the line's own characters, the character for 0
// where the line is too short, and FillChar in the pad positions. groups may lie at or before the
// line's characters in the same buffer.
void TIdDecoderUUEBase::WriteLineGroups(std::string_view line, std::uint8_t count, bool spacesAreZero, char zero,
                                        char* groups) const {
    const std::size_t length = (count + 2u) / 3 * 4;
    const std::size_t present = std::min(length, line.size() - 1);
    const char* from = line.data() + 1;
    if (spacesAreZero) {
        for (std::size_t i = 0; i < present; ++i)
            groups[i] = from[i] == ' ' ? '`' : from[i];
    } else {
        std::memmove(groups, from, present);
    }
    std::fill(groups + present, groups + length, zero);
    if (count % 3 > 0)
        groups[length - 1] = FillChar();
    if (count % 3 == 1)
        groups[length - 2] = FillChar();
}

char TIdDecoderUUEBase::ZeroCharacter() const {
    const TIdDecodeTable& table = DecodeTable();
    return static_cast<char>(std::find(table.begin(), table.end(), 0) - table.begin() + 1);
}
