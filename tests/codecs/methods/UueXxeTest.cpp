// SPDX-License-Identifier: MIT
#include "EveryKernel.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

class UueXxeEncode : public ThroughEveryKernel {};
class UueXxeDecode : public ThroughEveryKernel {};

using namespace std::string_literals;

enum class Method { Uue, Xxe };

std::string Encode(Method method, const std::string& text) {
    if (method == Method::Uue)
        return TIdEncoderUUE(nullptr).EncodeText(text);
    return TIdEncoderXXE(nullptr).EncodeText(text);
}

std::string Decode(Method method, const std::string& text) {
    if (method == Method::Uue)
        return TIdDecoderUUE(nullptr).DecodeText(text);
    return TIdDecoderXXE(nullptr).DecodeText(text);
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

const char* NameOf(Method method) {
    return method == Method::Uue ? "UUE" : "XXE";
}

TEST_P(UueXxeEncode, WorkedExamplesAndLineLengths) {
    const struct {
        Method method;
        std::string text, encoded;
    } cases[] = {
        {Method::Uue, "", "`"},
        {Method::Xxe, "", "+"},
        {Method::Uue, "abc", "#86)C"},
        {Method::Xxe, "abc", "1MK7X"},
        {Method::Uue, "a", "!80``"}, // pad positions hold the character for 0
        {Method::Xxe, "a", "-ME++"},
        {Method::Xxe, "ab", "0MK6+"},
        {Method::Xxe, "abcd", "2MK7XN+++"},
        {Method::Uue, "\xCF\xF0\xE8\xE2\xE5\xF2", "&S_#HXN7R"},
        {Method::Uue, std::string(45, 'a'), "M" + Repeat("86%A", 15)},
        {Method::Xxe, std::string(45, 'a'), "h" + Repeat("MK3V", 15)},
        {Method::Uue, std::string(63, 'a'), "_" + Repeat("86%A", 21)},
        {Method::Xxe, std::string(63, 'a'), "z" + Repeat("MK3V", 21)},
        // Beyond 63 bytes: lines of 45 bytes, the last holding the rest, joined by CR LF.
        {Method::Uue, std::string(64, 'a'), "M" + Repeat("86%A", 15) + "\r\n3" + Repeat("86%A", 6) + "80``"},
        {Method::Xxe, std::string(64, 'a'), "h" + Repeat("MK3V", 15) + "\r\nH" + Repeat("MK3V", 6) + "ME++"},
        {Method::Uue, std::string(90, 'a'), "M" + Repeat("86%A", 15) + "\r\nM" + Repeat("86%A", 15)},
        {Method::Xxe, std::string(136, 'a'), Repeat("h" + Repeat("MK3V", 15) + "\r\n", 3) + "-ME++"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.method, c.text), c.encoded) << NameOf(c.method) << " of " << c.text.size() << " bytes";
}

TEST_P(UueXxeEncode, CountsAndAlphabets) {
    TIdEncoderUUE uue(nullptr);
    TIdEncoderXXE xxe(nullptr);
    EXPECT_EQ(uue.CodingTable(), UueAlphabet);
    EXPECT_EQ(uue.FillChar(), '`');
    EXPECT_EQ(xxe.CodingTable(), XxeAlphabet);
    EXPECT_EQ(xxe.FillChar(), '+');
    EXPECT_EQ(UueAlphabet[1], '!');
    EXPECT_EQ(UueAlphabet[45], 'M');
    EXPECT_EQ(UueAlphabet[63], '_');

    // A count that is not a multiple of 3 is refused before reading; a partial count gives its line.
    const std::string text = "abcdef";
    TIdReadMemoryStream stream;
    stream.AttachMemory(text.data(), 6);
    EXPECT_THROW(uue.Encode(stream, 4), EIdException);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(xxe.Encode(stream, 3), "1MK7X");
    EXPECT_EQ(stream.Position(), 3);

    // The same holds for texts of many lines.
    const std::string longText(100, 'a');
    stream.AttachMemory(longText.data(), 100);
    EXPECT_THROW(uue.Encode(stream, 91), EIdException);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(uue.Encode(stream, 90), "M" + Repeat("86%A", 15) + "\r\nM" + Repeat("86%A", 15));
    EXPECT_EQ(stream.Position(), 90);
    stream.SetPosition(30);
    EXPECT_EQ(uue.Encode(stream, 99), "M" + Repeat("86%A", 15) + "\r\n9" + Repeat("86%A", 8) + "80``");
    EXPECT_EQ(stream.Position(), 100);
}

// A source that hands its bytes out only by Read, and that may end before the size it gives.
class TReadOnlySource : public TStringStream {
public:
    TReadOnlySource(const std::string& bytes, std::int64_t size)
        : TStringStream(bytes), m_held(static_cast<std::int64_t>(bytes.size())), m_size(size) {}
    std::int64_t Size() const override { return m_size; }
    std::int64_t Read(void* buffer, std::int64_t count) override {
        return TStringStream::Read(buffer, std::min(count, m_held - Position()));
    }
    const unsigned char* ReadDirect(std::int64_t) override { return nullptr; }

private:
    std::int64_t m_held;
    std::int64_t m_size;
};

// Streams are encoded a block of lines at a time through a buffer of the encoder's own: across the
// blocks' edges, and from a source that ends early, the lines are those of the text in memory, with
// no CR LF after the last.
TEST_P(UueXxeEncode, StreamsGiveTheLinesOfTheTextInMemory) {
    const std::size_t block = 45 * 256;
    std::string bytes;
    for (std::size_t i = 0; i < 2 * block + 100; ++i)
        bytes += static_cast<char>(i * 131 + i / 7);
    TIdEncoderXXE encoder(nullptr);
    for (const std::size_t length :
         {std::size_t{10}, std::size_t{64}, block - 1, block, block + 1, block + 45, 2 * block, 2 * block + 46}) {
        const std::string text = bytes.substr(0, length);
        for (const std::int64_t size : {std::int64_t(length), std::int64_t(length + 5000)}) {
            TReadOnlySource source(text, size);
            TStringStream dest;
            encoder.EncodeToStream(source, kAllBytes, dest);
            EXPECT_EQ(dest.TakeDataString(), encoder.EncodeText(text)) << length << " bytes, size " << size;
        }
    }
}

struct DecodeCase {
    Method method;
    std::string encoded;
    std::optional<std::string> decoded; // nullopt: raises "Invalid character in DecodeToStream."
};

TEST_P(UueXxeDecode, TableOfCases) {
    const DecodeCase cases[] = {
        {Method::Uue, "", ""s},
        {Method::Uue, "`", ""s},
        {Method::Xxe, "+", ""s},
        {Method::Uue, " ", ""s},
        {Method::Uue, "#86)C", "abc"s},
        {Method::Xxe, "1MK7X", "abc"s},
        {Method::Uue, "!80``", "a"s},
        {Method::Xxe, "2MK7XN+++", "abcd"s},
        {Method::Uue, "$86)C9```", "abcd"s},
        {Method::Uue, "!80", "a"s}, // pad positions are filled by the decoder
        {Method::Xxe, "0MK6", "ab"s},
        {Method::Uue, "!80  ", "a"s},             // spaces count as backquotes
        {Method::Uue, "# 86)C", "\x01\x85\x89"s}, // also inside the groups
        {Method::Uue, "#86)~", "ab"s},            // "~" in position 4 shortens the group
        {Method::Uue, "!80``xyz", "a"s},          // what lies beyond the count is not read
        {Method::Xxe, "-ME++ \x80", "a"s},
        {Method::Uue, "&S_#HXN7R", "\xCF\xF0\xE8\xE2\xE5\xF2"s},
        // A line shorter than its count: the missing characters stand for 0 (trailing spaces lost).
        {Method::Uue, "#80", "a\0\0"s},
        {Method::Uue, "#8", "`\0\0"s},
        {Method::Xxe, "1M", "`\0\0"s},
        // Every line is read; lines end at CR LF, LF or CR.
        {Method::Uue, "#86)C\r\n#86)C", "abcabc"s},
        {Method::Uue, "#86)C\n!80\r#86)C\r\n", "abcaabc"s},
        {Method::Xxe, "1MK7X\r\n-ME++\n\r0MK6+", "abcaab"s},
        {Method::Uue, "!80\r\n!80", "aa"s}, // a short line's extension ends at its own line break
        {Method::Uue, "#86)C\n_\n#86)C", "abc" + std::string(63, '\0') + "abc"},
        {Method::Xxe, "z\r1MK7X\r", std::string(63, '\0') + "abc"},
        // Blank lines and the framing lines are skipped; the framing test sees the line as it stands.
        {Method::Uue, "\r\n \t\r\n#86)C\r\n\r\n", "abc"s},
        {Method::Uue, "begin 644 notes.txt\r\n#86)C\r\n`\r\nend\r\n", "abc"s},
        {Method::Xxe, "begin 644 notes.txt\n1MK7X\n+\nend \t\n", "abc"s},
        {Method::Uue, "begin 644 a b\r\n!80\r\nend  ", "a"s},
        // Characters outside the alphabet that would reach a byte are refused.
        {Method::Uue, "#86)c", std::nullopt},
        {Method::Uue, "#8~)C", std::nullopt}, // a pad character in position 2
        {Method::Xxe, "1MK X", std::nullopt}, // a space is no XXE character
        {Method::Xxe, "1MK7X\r\n1MK7!", std::nullopt},
        {Method::Uue, "a86)C", std::nullopt}, // the length character gives the count
        {Method::Uue,
         "\x80"
         "86)C",
         std::nullopt},
        {Method::Uue,
         "\0"
         "86)C"s,
         std::nullopt},
        {Method::Xxe, " 1MK7X", std::nullopt},
        {Method::Xxe, "~", std::nullopt},
        {Method::Uue, "begin", std::nullopt}, // no framing line without its space
        {Method::Uue, " end", ""s},           // a data line of count 0
        {Method::Uue, "endx", std::nullopt},  // "end" and more is a data line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.method)) + " of \"" + c.encoded + "\"");
        if (c.decoded) {
            EXPECT_EQ(Decode(c.method, c.encoded), *c.decoded);
            continue;
        }
        try {
            Decode(c.method, c.encoded);
            ADD_FAILURE() << "expected an exception";
        } catch (const EIdException& e) {
            EXPECT_EQ(e.Message(), "Invalid character in DecodeToStream.");
        }
    }
}

TEST_P(UueXxeDecode, RaisingWritesNothing) {
    TIdDecoderUUE decoder(nullptr);
    TStringStream stream;
    EXPECT_THROW(decoder.DecodeToStream("#86)C\r\n#86)C\r\n#86)c", stream), EIdException);
    EXPECT_EQ(stream.Size(), 0);
}

TEST_P(UueXxeDecode, TablesAndDefaults) {
    EXPECT_EQ(UueDecodeTable['`' - 1], 0);
    EXPECT_EQ(UueDecodeTable['!' - 1], 1);
    EXPECT_EQ(UueDecodeTable['_' - 1], 63);
    EXPECT_EQ(UueDecodeTable[' ' - 1], kNotInAlphabet) << "only the UUE decoder's replacement gives it 0";
    EXPECT_EQ(XxeDecodeTable['+' - 1], 0);
    EXPECT_EQ(XxeDecodeTable['z' - 1], 63);
    TIdDecoderUUE uue(nullptr);
    TIdDecoderXXE xxe(nullptr);
    EXPECT_EQ(uue.DecodeTable(), UueDecodeTable);
    EXPECT_EQ(xxe.DecodeTable(), XxeDecodeTable);
    EXPECT_EQ(uue.FillChar(), '~');
    EXPECT_EQ(xxe.FillChar(), '~');
}

TEST_P(UueXxeDecode, AssignedFillCharMarksThePadPositions) {
    TIdDecoderXXE decoder(nullptr);
    decoder.SetFillChar('*');
    EXPECT_EQ(decoder.DecodeText("-ME"), "a");
    EXPECT_EQ(decoder.DecodeText("1MK7*"), "ab");
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, UueXxeEncode, EveryKernelFamily(), KernelFamilyTestName);
INSTANTIATE_TEST_SUITE_P(EveryKernel, UueXxeDecode, EveryKernelFamily(), KernelFamilyTestName);

} // namespace
