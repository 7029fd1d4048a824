// SPDX-License-Identifier: MIT
#include "codecs/methods/IdCoderQuotedPrintable.h"

#include "codecs/kernels/QuotedPrintableKernels.h"
#include "core/BigBuffers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

using QuotedPrintable::HexEscape;
using QuotedPrintable::kMaxOpenLine;

constexpr std::size_t kChunk = 8192;

constexpr bool IsLineBreak(unsigned char byte) {
    return byte == '\r' || byte == '\n';
}

// The output of each byte: up to three characters, then their count. Entries 0 to 255 are for a
// byte followed by anything but CR or LF; 256 to 511 for one followed by CR or LF or ending the
// text, where a TAB or space is escaped too.
using ByteOutput = std::array<char, 4>;

constexpr std::array<ByteOutput, 512> kByteOutputs = [] {
    std::array<ByteOutput, 512> outputs{};
    for (int blanksEscaped = 0; blanksEscaped < 2; ++blanksEscaped) {
        for (int b = 0; b < 256; ++b) {
            const bool literal = (b >= 0x21 && b <= 0x7E && b != '=') || IsLineBreak(static_cast<unsigned char>(b)) ||
                                 ((b == '\t' || b == ' ') && !blanksEscaped);
            const auto escape = HexEscape(static_cast<unsigned char>(b));
            outputs[blanksEscaped * 256 + b] =
                literal ? ByteOutput{static_cast<char>(b), 0, 0, 1} : ByteOutput{escape[0], escape[1], escape[2], 3};
        }
    }
    return outputs;
}();

// Where in kByteOutputs the entries for a byte followed by this one begin.
constexpr std::array<std::uint16_t, 256> kOutputsAfter = [] {
    std::array<std::uint16_t, 256> starts{};
    for (int next = 0; next < 256; ++next)
        starts[next] = IsLineBreak(static_cast<unsigned char>(next)) ? 256 : 0;
    return starts;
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

int HexValue(char c) {
    return kHexValues[static_cast<unsigned char>(c)];
}

// Decodes from the front of working what most texts are made of, plain bytes, "=" with two hex
// digits and soft line breaks, as the general steps would, and stops before anything else: an "="
// followed by anything else, or the last two characters. One tight loop instead of a search and a
// copy per escape. Single-byte code pages only.
char* DecodeCommonRun(std::string_view& working, char* out) {
    const char* p = working.data();
    const char* const end = p + working.size();
    while (end - p >= 3) {
        if (*p != '=') {
            *out++ = *p++;
            continue;
        }
        const int high = HexValue(p[1]), low = HexValue(p[2]);
        if ((high | low) >= 0) {
            *out++ = static_cast<char>(high * 16 + low);
            p += 3;
            continue;
        }
        if (p[1] != '\r' && p[1] != '\n')
            break;
        // A soft line break: the "=" and up to two CR or LF characters after it vanish.
        p += p[2] == '\r' || p[2] == '\n' ? 3 : 2;
    }
    working = std::string_view(p, static_cast<std::size_t>(end - p));
    return out;
}

// At most 3 characters a byte, a soft line break (3 more) after at least 72 of them, and room for
// Put's fourth byte.
constexpr std::size_t MostFor(std::int64_t byteCount) {
    return static_cast<std::size_t>(byteCount) * 3 + static_cast<std::size_t>(byteCount) / 8 + 8;
}

// The encoded text: the finished lines, each closed by "=" and CR LF, then the current line. Each
// chunk's output is written through a pointer into room made for it beforehand. Kept whole, the
// text has room reserved once for all of it, so it never moves while it grows and only what is
// written is touched. On its way elsewhere, a chunk's output is passed on as soon as it is made,
// all but the last two characters, since a CR LF that ends the text is dropped.
class EncodedText {
public:
    // put: where the text goes as it is made; empty keeps it whole, for totalBytes of input.
    EncodedText(QuotedPrintable::TPut put, std::int64_t totalBytes) : m_put(std::move(put)) {
        m_text.reserve(m_put ? kHeldBack + MostFor(kChunk) : MostFor(totalBytes));
        adviseHugePages(m_text.data(), m_text.capacity());
        m_out = m_text.data();
    }

    // Appends bytes that come in blocks of any size, each block after the one before: the last
    // byte of each waits for the next block, since a blank is escaped or not by the byte after it.
    void AppendBlock(const unsigned char* bytes, std::size_t count) {
        if (count == 0)
            return;
        if (m_waiting) {
            const unsigned char pair[2] = {*m_waiting, bytes[0]};
            MakeRoomFor(1);
            AppendFollowed(pair, 1);
        }
        for (std::size_t done = 0; done + 1 < count;) {
            const std::size_t take = std::min(kChunk, count - 1 - done);
            MakeRoomFor(take);
            AppendFollowed(bytes + done, take);
            PassOn();
            done += take;
        }
        m_waiting = bytes[count - 1];
        PassOn(); // blocks of one byte, which only append the byte before them, must not pile up
    }

    // Appends the count bytes at in, which stay in place, and ends the text.
    void AppendWhole(const unsigned char* in, std::size_t count) {
        // The byte after each is there to look at, but for the last one.
        for (std::size_t done = 0; done + 1 < count;) {
            const std::size_t take = std::min(kChunk, count - 1 - done);
            MakeRoomFor(take);
            AppendFollowed(in + done, take);
            done += take;
        }
        if (count > 0)
            m_waiting = in[count - 1];
        Finish();
    }

    // Ends the text: the lines joined by CR LF, with none after the last. The rest is passed on.
    void Finish() {
        if (m_waiting) {
            MakeRoomFor(1);
            // The text's last byte, after which a TAB or space would be lost if left plain.
            Put(kByteOutputs[256 + *m_waiting], m_out, m_lineLength);
            m_waiting.reset();
        }
        std::size_t used = Used();
        if (m_lineLength == 0 && used > 0)
            used -= 2;
        m_text.resize(used);
        if (m_put && used > 0)
            m_put(m_text);
    }

    // The finished text kept whole.
    std::string TakeText() { return std::move(m_text); }

private:
    static constexpr std::size_t kHeldBack = 2;

    // Gives the text room for the output of the next byteCount bytes, at most kChunk. The room is
    // not zero-filled first: only what is written of it is kept (Finish cuts the text there).
    void MakeRoomFor(std::size_t byteCount) {
        const std::size_t used = Used();
        // The size asked for, not the operation's argument, which GCC 12's library makes the new
        // capacity.
        const std::size_t size = used + MostFor(static_cast<std::int64_t>(byteCount));
        m_text.resize_and_overwrite(size, [size](char*, std::size_t) { return size; });
        m_out = m_text.data() + used;
    }

    // Appends bytes[0, count); the byte after each in the text is bytes[i + 1], which must exist.
    void AppendFollowed(const unsigned char* bytes, std::size_t count) {
        // Locals, not members: the character stores could alias members and force reloads.
        char* out = m_out;
        int lineLength = m_lineLength;
        std::size_t i = QuotedPrintableKernels::ActiveKernel().encodeRun(bytes, count, out, lineLength);
        for (; i < count; ++i)
            Put(kByteOutputs[kOutputsAfter[bytes[i + 1]] + bytes[i]], out, lineLength);
        m_out = out;
        m_lineLength = lineLength;
    }

    // Passes on all but the last kHeldBack characters and moves those to the front.
    void PassOn() {
        const std::size_t used = Used();
        if (!m_put || used <= kHeldBack)
            return;
        m_put(std::string_view(m_text.data(), used - kHeldBack));
        std::memmove(m_text.data(), m_out - kHeldBack, kHeldBack);
        m_out = m_text.data() + kHeldBack;
    }

    std::size_t Used() const { return static_cast<std::size_t>(m_out - m_text.data()); }

    static void Put(const ByteOutput& output, char*& out, int& lineLength) {
        std::memcpy(out, output.data(), 4); // the count lands after the characters, to be overwritten
        out += output[3];
        lineLength += output[3];
        if (lineLength > kMaxOpenLine)
            CloseLine(out, lineLength);
    }

    // Ends the current line with a soft line break.
    static void CloseLine(char*& out, int& lineLength) {
        std::memcpy(out, "=\r\n", 3);
        out += 3;
        lineLength = 0;
    }

    QuotedPrintable::TPut m_put;
    std::string m_text;
    char* m_out = nullptr;
    int m_lineLength = 0;
    std::optional<unsigned char> m_waiting; // the last byte of the last block
};

// Encodes total bytes of source into out and ends the text: in place when the source holds them
// in memory, otherwise read chunk by chunk.
void EncodeFrom(TStream& source, std::int64_t total, EncodedText& out) {
    if (const unsigned char* in = source.ReadDirect(total))
        return out.AppendWhole(in, static_cast<std::size_t>(total));
    std::array<unsigned char, kChunk> buffer;
    for (std::int64_t consumed = 0; consumed < total;) {
        const std::int64_t chunk = std::min<std::int64_t>(kChunk, total - consumed);
        const std::int64_t got = source.Read(buffer.data(), chunk);
        if (got <= 0)
            break;
        consumed += got;
        out.AppendBlock(buffer.data(), static_cast<std::size_t>(got));
        if (got < chunk) // a source that ends early has ended
            break;
    }
    out.Finish();
}

} // namespace

std::string TIdEncoderQuotedPrintable::Encode(TStream& source, std::int32_t count) {
    const std::int64_t total = BytesToEncode(source, count);
    EncodedText text(nullptr, total);
    EncodeFrom(source, total, text);
    return text.TakeText();
}

void TIdEncoderQuotedPrintable::EncodeToStream(TStream& source, std::int32_t count, TStream& dest) {
    const std::int64_t total = BytesToEncode(source, count);
    EncodedText text(
        [&dest](std::string_view part) { dest.WriteBuffer(part.data(), static_cast<std::int64_t>(part.size())); },
        total);
    EncodeFrom(source, total, text);
}

QuotedPrintable::TRunningEncoder TIdEncoderQuotedPrintable::Running(QuotedPrintable::TPut put) const {
    return QuotedPrintable::TRunningEncoder(std::move(put));
}

namespace QuotedPrintable {

struct TRunningEncoder::TState {
    explicit TState(TPut put) : text(std::move(put), 0) {}
    EncodedText text;
};

TRunningEncoder::TRunningEncoder(TPut put) : m_state(std::make_unique<TState>(std::move(put))) {}

TRunningEncoder::~TRunningEncoder() = default;
TRunningEncoder::TRunningEncoder(TRunningEncoder&&) noexcept = default;
TRunningEncoder& TRunningEncoder::operator=(TRunningEncoder&&) noexcept = default;

void TRunningEncoder::Add(std::string_view bytes) {
    m_state->text.AppendBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void TRunningEncoder::End() {
    m_state->text.Finish();
}

} // namespace QuotedPrintable

TIdDecoderQuotedPrintable::TIdDecoderQuotedPrintable(TComponent* owner) : TIdDecoder(owner) {}

TIdDecoderQuotedPrintable::TIdDecoderQuotedPrintable(TComponent* owner, const AnsiCodePage& codePage)
    : TIdDecoder(owner), m_codePage(codePage) {}

void TIdDecoderQuotedPrintable::DecodeToStream(std::string text, TStream& dest) {
    using namespace QuotedPrintable;
    TrimTrailingBlanks(text);
    // Every decoded byte comes from at least one character before it, so the output is built at
    // the front of the text's own buffer, never reaching the part still to be read.
    char* out = text.data();
    std::string_view working(text);
    const AnsiCodePage& codePage = m_codePage ? *m_codePage : AnsiCodePage::Active();
    const bool singleByte = !codePage.HasLeadBytes();
    const auto decodeBlocks = QuotedPrintableKernels::ActiveKernel().decodeRun;
    while (!working.empty()) {
        if (singleByte) {
            out = decodeBlocks(working, out);
            out = DecodeCommonRun(working, out);
            if (working.empty())
                break;
        }
        out = CutAtDelimiter(working, '=', codePage, out);
        if (working.empty())
            break;
        // A lead byte is never a hex digit, so this plain byte test is also the character-aware one.
        const int first = HexValue(working[0]);
        if (first < 0) {
            SkipLineEnds(working);
            continue;
        }
        const int second = working.size() > 1 ? HexValue(working[1]) : -1;
        *out++ = static_cast<char>(second < 0 ? first : first * 16 + second);
        working.remove_prefix(second < 0 ? 1 : 2);
    }
    const auto produced = static_cast<std::size_t>(out - text.data());
    if (produced == 0)
        return;
    text.resize(produced);
    dest.WriteOwned(std::move(text));
}

void QuotedPrintable::TrimTrailingBlanks(std::string& text) {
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
