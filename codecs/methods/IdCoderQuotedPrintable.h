// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "core/text/AnsiCodePage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QuotedPrintable {

// Where an encoded text goes part by part as it is made.
using TPut = std::function<void(std::string_view part)>;

// Encodes a text that comes in blocks of any size, its lines running on across them: the parts
// handed to put, joined, are what TIdEncoderQuotedPrintable gives for the whole text. What a block
// leaves open (the current line's length, its last byte, whose blank is escaped or not by the byte
// after it, and the last two characters, a CR LF that would be dropped if it ended the text) is
// carried to the next block.
class TRunningEncoder {
public:
    explicit TRunningEncoder(TPut put);
    ~TRunningEncoder();
    TRunningEncoder(TRunningEncoder&&) noexcept;
    TRunningEncoder& operator=(TRunningEncoder&&) noexcept;

    // The next block.
    void Add(std::string_view bytes);
    // The text has ended: the rest is passed on.
    void End();

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

} // namespace QuotedPrintable

// Printable ASCII passes, every other byte becomes "=" and two uppercase hex digits, and a line
// longer than 71 characters is closed with a soft line break ("=", CR LF). The text's own line
// breaks are copied and count toward the line. A TAB or space is escaped when the text's next
// byte is CR or LF, and when it is the text's last byte, so that decoding gives every byte back.
class TIdEncoderQuotedPrintable : public TIdEncoder {
public:
    using TIdEncoder::TIdEncoder;

    std::string Encode(TStream& source, std::int32_t count) override;
    void EncodeToStream(TStream& source, std::int32_t count, TStream& dest) override;

    // The same encoding for a text that comes in blocks, handed to put as it is made.
    QuotedPrintable::TRunningEncoder Running(QuotedPrintable::TPut put) const;
};

// "=" and one or two hex digits (either case) give a byte, "=" before up to two CR or LF characters
// is a soft line break, any other "=" vanishes; blanks at the very end of the text are dropped.
// Accepts every text. On a double-byte code page an "=" that is the second byte of a character
// is ordinary text; under UTF-8, as under a single-byte code page, every "=" byte is an "=".
class TIdDecoderQuotedPrintable : public TIdDecoder {
public:
    // Decodes in the code page that is active when DecodeToStream runs (AnsiCodePage::Active()),
    // so a change of the user's code page reaches the decoder made before it.
    explicit TIdDecoderQuotedPrintable(TComponent* owner);
    // Decodes in this code page, whatever is active.
    TIdDecoderQuotedPrintable(TComponent* owner, const AnsiCodePage& codePage);

    void DecodeToStream(std::string text, TStream& dest) override;

private:
    std::optional<AnsiCodePage> m_codePage;
};

// The steps the two coders are built from.
namespace QuotedPrintable {

// "=" and the byte as two uppercase hex digits.
constexpr std::array<char, 3> HexEscape(unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    return {'=', kHex[byte >> 4], kHex[byte & 15]};
}

// Removes the run of TAB, LF, CR and space at the end of text and puts back that run's CR and LF
// characters, in their order.
void TrimTrailingBlanks(std::string& text);

// Moves the part of working before the first delimiter to out and returns the end of what it
// moved; leaves working after that delimiter, or empty when there is none. out may lie at or before
// working in the same buffer. On a double-byte code page the second byte of a character never
// matches. UTF-8 has no lead bytes in this sense (an ASCII byte is never part of a longer
// sequence), so there the plain byte comparison is the character-aware one.
inline char* CutAtDelimiter(std::string_view& working, char delimiter, const AnsiCodePage& codePage, char* out) {
    const char* p = working.data();
    const char* const end = p + working.size();
    if (codePage.HasLeadBytes()) {
        while (p < end && *p != delimiter) {
            const bool pair = codePage.IsLeadByte(static_cast<unsigned char>(*p)) && end - p > 1;
            *out++ = *p++;
            if (pair)
                *out++ = *p++;
        }
    } else {
        while (p < end && *p != delimiter)
            *out++ = *p++;
    }
    working = p < end ? std::string_view(p + 1, static_cast<std::size_t>(end - p - 1)) : std::string_view(end, 0);
    return out;
}

// Drops up to two leading CR or LF characters from working, in any mix.
inline void SkipLineEnds(std::string_view& working) {
    for (int i = 0; i < 2 && !working.empty() && (working.front() == '\r' || working.front() == '\n'); ++i)
        working.remove_prefix(1);
}

} // namespace QuotedPrintable
