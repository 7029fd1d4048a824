// SPDX-License-Identifier: MIT
#include "codecs/methods/IdCoderBase64.h"

#include "codecs/methods/IdCoderMIME.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

using ThreeToFourKernels::TKernel;

namespace {

// Bytes encoded at a time into a block of characters that stays in the cache, before its lines are
// copied out.
constexpr std::size_t kBlockBytes = 3 * 1024;
constexpr std::size_t kBlockChars = kBlockBytes / 3 * 4;

// The pad characters that end the text of length bytes.
constexpr std::size_t PadsOf(std::size_t length) {
    return length % 3 == 0 ? 0 : 3 - length % 3;
}

} // namespace

// Copies encoded characters out into lines, remembering how full the current line is, so that a text
// encoded block by block breaks its lines where the whole text would.
class TIdEncoderBase64::TLines {
public:
    TLines(const TBase64Form& form, std::size_t column)
        : m_lineChars(form.lineChars == 0 ? std::numeric_limits<std::size_t>::max() : form.lineChars),
          m_break(form.lineBreak), m_column(column) {}

    std::size_t Column() const { return m_column; }
    void SetColumn(std::size_t column) { m_column = column; }

    // The most characters that count encoded characters take out here, line breaks included.
    std::size_t MostOut(std::size_t count) const { return count + (count / m_lineChars + 1) * m_break.size(); }

    // A line break goes out only when a character follows it: never after the last line.
    char* Spread(const char* chars, std::size_t count, char* out) {
        while (count > 0) {
            if (m_column == m_lineChars) {
                out = PutBreak(out);
                m_column = 0;
            }
            if (m_column == 0 && count > m_lineChars && m_lineChars >= kStep) {
                const std::size_t lines = (count - 1) / m_lineChars;
                out = CopyLines(chars, lines, out);
                chars += lines * m_lineChars;
                count -= lines * m_lineChars;
                continue;
            }
            const std::size_t take = std::min(count, m_lineChars - m_column);
            std::memcpy(out, chars, take);
            out += take;
            chars += take;
            count -= take;
            m_column += take;
        }
        return out;
    }

private:
    static constexpr std::size_t kStep = 16;

    // Whole lines of at least kStep characters that more characters follow, each with its line
    // break, copied in steps of kStep (the last one overlapping the one before it): a call of memcpy
    // for every line cost more than the encoding of it. In locals, since the stores could be to the
    // members, as far as the compiler knows.
    char* CopyLines(const char* chars, std::size_t lines, char* out) const {
        const std::size_t width = m_lineChars;
        const std::string_view lineBreak = m_break;
        const char first = lineBreak.empty() ? 0 : lineBreak[0];
        const char second = lineBreak.size() < 2 ? 0 : lineBreak[1];
        for (; lines > 0; --lines, chars += width) {
            for (std::size_t at = 0; at + kStep < width; at += kStep)
                std::memcpy(out + at, chars + at, kStep);
            std::memcpy(out + width - kStep, chars + width - kStep, kStep);
            out += width;
            if (lineBreak.size() == 2) {
                out[0] = first;
                out[1] = second;
                out += 2;
            } else if (lineBreak.size() == 1) {
                *out++ = first;
            } else {
                out = std::copy(lineBreak.begin(), lineBreak.end(), out);
            }
        }
        return out;
    }

    char* PutBreak(char* out) const { return std::copy(m_break.begin(), m_break.end(), out); }

    std::size_t m_lineChars;
    std::string_view m_break;
    std::size_t m_column;
};

TIdEncoderBase64::TIdEncoderBase64(TComponent* owner, TBase64Form form)
    : TIdEncoder3to4(owner, form.alphabet == TBase64Alphabet::Url ? UrlAlphabet : MimeAlphabet, '='),
      m_form(std::move(form)) {}

std::size_t TIdEncoderBase64::TextLength(std::size_t length) const {
    return TextLengthAfter(length, 0);
}

std::size_t TIdEncoderBase64::TextLengthAfter(std::size_t length, std::size_t column) const {
    const std::size_t chars = EncodedLength(length) - (m_form.padding ? 0 : PadsOf(length));
    const std::size_t width = m_form.lineChars;
    if (width == 0 || chars == 0)
        return chars;
    // A break stands before each character whose place on the running line, counted from 0, is a
    // multiple of the width other than 0: places column to column + chars - 1.
    const std::size_t last = column + chars - 1;
    const std::size_t breaks = last / width - (column == 0 ? 0 : (column - 1) / width);
    return chars + breaks * m_form.lineBreak.size();
}

std::string TIdEncoderBase64::Encode(TStream& source, std::int32_t count) {
    CheckWholeGroups(count);
    const std::int64_t bytes = BytesToEncode(source, count);
    if (const unsigned char* in = source.ReadDirect(bytes)) {
        std::string text;
        EncodeTextInto(std::string_view(reinterpret_cast<const char*>(in), static_cast<std::size_t>(bytes)), text);
        return text;
    }
    TStringStream text;
    text.Reserve(TextLength(static_cast<std::size_t>(bytes)));
    EncodeToStream(source, count, text);
    return text.TakeDataString();
}

void TIdEncoderBase64::EncodeTextInto(std::string_view text, std::string& out) {
    EncodeTextAfter(text, 0, out);
}

std::size_t TIdEncoderBase64::EncodeTextAfter(std::string_view text, std::size_t column, std::string& out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t total = TextLengthAfter(text.size(), column);
    if (m_form.lineChars == 0) {
        WriteGroupsAt(in, text.size(), out, 0);
        out.resize(total); // without the pads, when they are left out
        return column + total;
    }
    const TKernel& kernel = ThreeToFourKernels::ActiveKernel();
    char* at = Lengthen(out, total);
    TLines lines(m_form, column);
    EncodeInLines(in, text.size(), at, lines, kernel);
    out.resize(total);
    return lines.Column();
}

char* TIdEncoderBase64::EncodeInLines(const unsigned char* in, std::size_t length, char* out, TLines& lines,
                                      const TKernel& kernel) const {
    // The kernel writes the lines straight where they go, as far as it takes them; the rest (a
    // short tail, or lines it does not take) is encoded into a block and copied out in lines.
    const ThreeToFourKernels::TLinesEncoded fast = kernel.encodeLines(
        in, length / 3 * 3, out, CodingTable().data(), {m_form.lineChars, m_form.lineBreak}, lines.Column());
    out += fast.written;
    lines.SetColumn(fast.column);
    alignas(64) char block[kBlockChars]; // on a line of the cache: no scalar head
    for (std::size_t done = fast.read; done < length; done += kBlockBytes) {
        const std::size_t take = std::min(kBlockBytes, length - done);
        const std::size_t chars = EncodeBytes(in + done, take, block, kernel) - (m_form.padding ? 0 : PadsOf(take));
        out = lines.Spread(block, chars, out);
    }
    return out;
}

void TIdEncoderBase64::EncodeToStream(TStream& source, std::int32_t count, TStream& dest) {
    CheckWholeGroups(count);
    const TKernel& kernel = ThreeToFourKernels::ActiveKernel();
    TLines lines(m_form, 0);
    unsigned char copy[kBlockBytes]; // for a source that does not hold its bytes in memory
    std::string out;
    char* outData = Lengthen(out, lines.MostOut(kBlockChars));
    ForEachSourceBlock(source, count, kBlockBytes, copy, [&](const unsigned char* in, std::size_t take) {
        const char* end = EncodeInLines(in, take, outData, lines, kernel);
        dest.WriteBuffer(outData, end - outData);
    });
}

TIdDecoderBase64::TIdDecoderBase64(TComponent* owner, TBase64Reading reading)
    : TIdDecoder4to3(owner, reading.alphabet == TBase64Alphabet::Url ? UrlDecodeTable : MimeDecodeTable, '='),
      m_reading(reading) {}

void TIdDecoderBase64::DecodeToStream(std::string text, TStream& dest) {
    PassOverGarbage(text);
    const std::size_t produced = m_reading.padOptional ? DecodeInPlaceSkippingBlanksUnpadded(text.data(), text.size())
                                                       : DecodeInPlaceSkippingBlanks(text.data(), text.size());
    WriteDecoded(std::move(text), produced, dest);
}

void TIdDecoderBase64::PassOverGarbage(std::span<char> text) const {
    if (!m_reading.ignoreGarbage)
        return;
    const TIdDecodeTable& table = DecodeTable();
    for (char& c : text) {
        const auto code = static_cast<unsigned char>(c);
        const bool inAlphabet = code >= 1 && code <= 127 && table[code - 1] != kNotInAlphabet;
        if (!inAlphabet && c != FillChar() && !IsSkippedBlank(c))
            c = ' ';
    }
}
