// SPDX-License-Identifier: MIT
#include "IdCoderQuotedPrintable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kChunk = 8192;
// A line is closed as soon as it holds more than this many characters.
constexpr int kMaxOpenLine = 71;

enum class ByteKind : std::uint8_t { Literal, Escaped, Blank };

constexpr std::array<ByteKind, 256> kByteKinds = [] {
    std::array<ByteKind, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        const bool printable = (b >= 0x21 && b <= 0x7E && b != '=') || b == '\r' || b == '\n';
        kinds[b] = b == '\t' || b == ' ' ? ByteKind::Blank : printable ? ByteKind::Literal : ByteKind::Escaped;
    }
    return kinds;
}();

// Hex digits are looked up, not searched: the value of each byte that, turned to uppercase if it
// is a letter, occurs in the set ("0" occurs twice); -1 for every other byte.
constexpr std::string_view kHexDigitSet = "01234567890ABCDEF";

constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int b = 0; b < 256; ++b) {
        const int upper = b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b;
        const bool inSet = kHexDigitSet.find(static_cast<char>(upper)) != std::string_view::npos;
        values[b] = static_cast<std::int8_t>(!inSet ? -1 : upper <= '9' ? upper - '0' : upper - 'A' + 10);
    }
    return values;
}();

constexpr int kNoNextByte = -1;

// Escapes stand a few characters apart in most encoded texts: such short pieces are cheaper to
// handle byte by byte than through a library call.
constexpr std::size_t kShortPiece = 16;

// Copies piece to to, which lies at or before it in the same buffer.
void MoveToFront(std::string_view piece, char* to) {
    if (piece.data() == to)
        return;
    if (piece.size() > kShortPiece) {
        std::memmove(to, piece.data(), piece.size());
        return;
    }
    for (const char c : piece)
        *to++ = c;
}

// The encoded text as it grows: the finished lines, each closed by "=" and CR LF, then the current
// line. Written through a pointer into a buffer kept ahead of it by MakeRoomFor.
class EncodedText {
public:
    // Reserves, once, the most that totalBytes can give, so the text never moves while it grows;
    // only the part that is written is ever touched.
    explicit EncodedText(std::size_t totalBytes) {
        m_text.reserve(MostFor(totalBytes));
        m_out = m_text.data();
    }

    // Gives the text room for the output of the next byteCount bytes.
    void MakeRoomFor(std::size_t byteCount) {
        const std::size_t used = Used();
        m_text.resize(used + MostFor(byteCount));
        m_out = m_text.data() + used;
    }

    // next is the byte after this one in the whole text, or kNoNextByte at its end.
    void Append(unsigned char byte, int next) {
        switch (kByteKinds[byte]) {
        case ByteKind::Blank:
            if (next == '\r' || next == '\n' || next == kNoNextByte)
                AppendEscape(byte);
            else
                AppendLiteral(byte);
            break;
        case ByteKind::Literal:
            AppendLiteral(byte);
            break;
        case ByteKind::Escaped:
            AppendEscape(byte);
            break;
        }
        if (m_lineLength > kMaxOpenLine)
            CloseLine();
    }

    // The lines joined by CR LF, with none after the last.
    std::string Finish() {
        std::size_t used = Used();
        if (m_lineLength == 0 && used > 0)
            used -= 2;
        m_text.resize(used);
        return std::move(m_text);
    }

private:
    // At most 3 characters a byte, and a soft line break (3 more) after at least 72 of them.
    static std::size_t MostFor(std::size_t byteCount) { return byteCount * 3 + byteCount / 8 + 8; }

    std::size_t Used() const { return static_cast<std::size_t>(m_out - m_text.data()); }

    void AppendLiteral(unsigned char byte) {
        *m_out++ = static_cast<char>(byte);
        ++m_lineLength;
    }

    void AppendEscape(unsigned char byte) {
        QuotedPrintable::HexEscape(byte, m_out);
        m_out += 3;
        m_lineLength += 3;
    }

    // Ends the current line with a soft line break.
    void CloseLine() {
        m_out[0] = '=';
        m_out[1] = '\r';
        m_out[2] = '\n';
        m_out += 3;
        m_lineLength = 0;
    }

    std::string m_text;
    char* m_out = nullptr;
    int m_lineLength = 0;
};

} // namespace

std::string TIdEncoderQuotedPrintable::Encode(TStream& source, std::int32_t count) {
    std::int64_t total = source.Size() - source.Position();
    if (count < total)
        total = count;
    if (total <= 0)
        return {};

    // The last byte of each chunk waits for the next chunk: a blank is escaped or not by the byte
    // that follows it in the whole text.
    std::array<unsigned char, kChunk + 1> buffer;
    std::size_t held = 0;
    std::int64_t consumed = 0;
    EncodedText out(static_cast<std::size_t>(total));
    while (consumed < total) {
        const std::int64_t chunk = std::min<std::int64_t>(kChunk, total - consumed);
        const std::int64_t got = source.Read(buffer.data() + held, chunk);
        if (got <= 0)
            break;
        consumed += got;
        const std::size_t available = held + static_cast<std::size_t>(got);
        out.MakeRoomFor(available - 1);
        for (std::size_t i = 0; i + 1 < available; ++i)
            out.Append(buffer[i], buffer[i + 1]);
        buffer[0] = buffer[available - 1];
        held = 1;
        if (got < chunk) // a source that ends early has ended
            break;
    }
    if (held > 0) {
        out.MakeRoomFor(1);
        out.Append(buffer[0], kNoNextByte);
    }
    return out.Finish();
}

TIdDecoderQuotedPrintable::TIdDecoderQuotedPrintable(TComponent* owner, const AnsiCodePage& codePage)
    : TIdDecoder(owner), m_codePage(codePage) {}

void TIdDecoderQuotedPrintable::DecodeToStream(std::string text, TStream& dest) {
    using namespace QuotedPrintable;
    TrimTrailingBlanks(text);
    // Every decoded byte comes from at least one character before it, so the output is built at
    // the front of the text's own buffer, never reaching the part still to be read.
    char* const out = text.data();
    std::size_t produced = 0;
    std::string_view working(text);
    while (!working.empty()) {
        const std::string_view plain = CutAtDelimiter(working, '=', m_codePage);
        MoveToFront(plain, out + produced);
        produced += plain.size();
        if (working.empty())
            break;
        // A lead byte is never a hex digit, so this plain byte test is also the character-aware one.
        int value = 0, digits = 0;
        for (; digits < 2 && !working.empty(); ++digits) {
            const int digit = kHexValues[static_cast<unsigned char>(working.front())];
            if (digit < 0)
                break;
            value = value * 16 + digit;
            working.remove_prefix(1);
        }
        if (digits == 0)
            SkipLineEnds(working);
        else
            out[produced++] = static_cast<char>(value);
    }
    if (produced == 0)
        return;
    text.resize(produced);
    dest.WriteOwned(std::move(text));
}

namespace QuotedPrintable {

void HexEscape(unsigned char byte, char* out) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out[0] = '=';
    out[1] = kHex[byte >> 4];
    out[2] = kHex[byte & 15];
}

void TrimTrailingBlanks(std::string& text) {
    const auto isTrailing = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    std::size_t runStart = text.size();
    while (runStart > 0 && isTrailing(text[runStart - 1]))
        --runStart;
    std::size_t kept = runStart;
    for (std::size_t i = runStart; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n')
            text[kept++] = text[i];
    text.resize(kept);
}

std::string_view CutAtDelimiter(std::string_view& working, char delimiter, const AnsiCodePage& codePage) {
    std::size_t at = working.size();
    if (!codePage.HasLeadBytes()) {
        std::size_t i = 0;
        while (i < working.size() && i < kShortPiece && working[i] != delimiter)
            ++i;
        if (i < working.size() && working[i] == delimiter)
            at = i;
        else if (i < working.size())
            if (const void* found = std::memchr(working.data() + i, delimiter, working.size() - i))
                at = static_cast<std::size_t>(static_cast<const char*>(found) - working.data());
    } else {
        for (std::size_t i = 0; i < working.size();) {
            const auto byte = static_cast<unsigned char>(working[i]);
            if (byte == static_cast<unsigned char>(delimiter)) {
                at = i;
                break;
            }
            i += codePage.IsLeadByte(byte) && i + 1 < working.size() ? 2 : 1;
        }
    }
    const std::string_view before = working.substr(0, at);
    working.remove_prefix(std::min(at + 1, working.size()));
    return before;
}

void SkipLineEnds(std::string_view& working) {
    for (int i = 0; i < 2 && !working.empty() && (working.front() == '\r' || working.front() == '\n'); ++i)
        working.remove_prefix(1);
}

} // namespace QuotedPrintable
