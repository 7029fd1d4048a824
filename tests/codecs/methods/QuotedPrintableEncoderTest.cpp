// SPDX-License-Identifier: MIT
#include "EveryKernel.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QuotedPrintableEncode : public ThroughEveryKernel {};

using namespace std::string_literals;

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A fresh encoder for each call, so no state carries over from one case to the next.
std::string Encode(const std::string& text) {
    return TIdEncoderQuotedPrintable(nullptr).EncodeText(text);
}

// The same, from a source that hands its bytes out only by Read, so that they pass through the
// encoder's own buffer a chunk at a time instead of being read in place.
std::string EncodeByRead(const std::string& text) {
    class TReadOnlySource : public TStringStream {
    public:
        using TStringStream::TStringStream;
        const unsigned char* ReadDirect(std::int64_t) override { return nullptr; }
    } source(text);
    // kAllBytes encodes everything from the stream's position to its end.
    return TIdEncoderQuotedPrintable(nullptr).Encode(source, kAllBytes);
}

// One full line: 72 'a' followed by the soft break "=" CR LF, 75 characters in all.
const std::string kA72Closed = std::string(72, 'a') + "=\r\n";

// CR and LF count toward the 72 like any other byte. 70 'a' and CR LF reach 72, so a soft break
// follows them. With 71 'a' the 72nd byte is the CR, so the break falls between CR and LF. 69 'a'
// and CR LF stay at 71 and get no break.
TEST_P(QuotedPrintableEncode, WorkedExamples) {
    // An escape is never split across lines: 71 'a' and "=C6" make 74 before the "=", and 24
    // escapes fill exactly 72. The output's last line gets a closing "=" only when it reaches 72,
    // with no CR LF after it.
    const struct {
        std::string text, encoded;
    } cases[] = {
        {"", ""},
        {"x", "x"},
        {"abc", "abc"},
        {"a=b", "a=3Db"},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "=CF=F0=E8=E2=E5=F2"},
        {"x \r\ny", "x=20\r\ny"},
        {"x\t\r\ny", "x=09\r\ny"},
        {"x \ny", "x=20\ny"},
        {"x\t\ry", "x=09\ry"},
        {"tab\there", "tab\there"},
        {"a  b", "a  b"},
        {"\0\x7F"s, "=00=7F"},
        {std::string(72, 'a'), std::string(72, 'a') + "="},
        {std::string(100, 'a'), kA72Closed + std::string(28, 'a')},
        {std::string(71, 'a') + "\xC6"
                                "b",
         std::string(71, 'a') + "=C6=\r\nb"},
        {std::string(30, '\xC6'), Repeat("=C6", 24) + "=\r\n" + Repeat("=C6", 6)},
        {std::string(70, 'a') + "\r\nb", std::string(70, 'a') + "\r\n=\r\nb"},
        {std::string(71, 'a') + "\r\nb", std::string(71, 'a') + "\r=\r\n\nb"},
        {Repeat("abcdefghij\r\n", 7), Repeat("abcdefghij\r\n", 6) + "=\r\nabcdefghij\r\n"},
        {std::string(70, 'a') + "\r\n", std::string(70, 'a') + "\r\n="},
        {std::string(71, 'a') + "\r\n", std::string(71, 'a') + "\r=\r\n\n"},
        {std::string(69, 'a') + "\r\n", std::string(69, 'a') + "\r\n"},
        {std::string(71, 'a') + "\n", std::string(71, 'a') + "\n="},
        // A blank at the very end of the text is escaped, or decoding would lose it.
        {"end ", "end=20"},
        {"end\t", "end=09"},
        {"  ", " =20"},
        {std::string(68, 'a') + " ", std::string(68, 'a') + "=20"},
        {std::string(69, 'a') + " ", std::string(69, 'a') + "=20="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Encode(c.text), c.encoded) << "text: " << c.text;
}

TEST_P(QuotedPrintableEncode, EveryByteAlone) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        // A lone byte is also the end of the text, so space and tab are escaped too. Only
        // printable bytes other than '=', and bare CR or LF, stay literal.
        const bool literal = (b >= 0x21 && b <= 0x7E && b != '=') || b == '\r' || b == '\n';
        const std::string expected = literal ? text : std::string{'=', kHexDigits[b >> 4], kHexDigits[b & 15]};
        EXPECT_EQ(Encode(text), expected) << "byte " << b;
    }
    // Escapes use upper-case hex digits.
    EXPECT_EQ(QuotedPrintable::HexEscape(0x0A), (std::array<char, 3>{'=', '0', 'A'}));
    EXPECT_EQ(QuotedPrintable::HexEscape(0xCF), (std::array<char, 3>{'=', 'C', 'F'}));
}

// Lines hold 72 characters before their "=": a run of "a" closes a line every 72 bytes.
std::string EncodedRunOfA(std::size_t count) {
    // For example, 8190 gives 113 closed lines (8136 bytes) followed by 54 'a'.
    return Repeat(kA72Closed, count / 72) + std::string(count % 72, 'a');
}

TEST_P(QuotedPrintableEncode, BlanksBeforeLineBreaksAcrossTheChunkBoundary) {
    // The 8192nd byte ends the first chunk of the source; its CR stands in the next chunk.
    const struct {
        std::string text, encoded;
    } cases[] = {
        {std::string(8190, 'a') + " \r\n", EncodedRunOfA(8190) + "=20\r\n"},
        {std::string(8191, 'a') + " \r\n", EncodedRunOfA(8191) + "=20\r\n"},
        {std::string(8191, 'a') + "\t\n", EncodedRunOfA(8191) + "=09\n"},
        {std::string(8191, 'a') + " b", EncodedRunOfA(8191) + " b"},
        {std::string(8192, 'a') + " \r", EncodedRunOfA(8192) + "=20\r"},
        {std::string(8191, 'a') + " ", EncodedRunOfA(8191) + "=20"},
        {std::string(16383, 'a') + " \n", EncodedRunOfA(16383) + "=20\n"},
    };
    // Each case is encoded both in place and through Read, and the two paths must agree.
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.text), c.encoded) << "text of " << c.text.size() << " bytes";
        EXPECT_EQ(EncodeByRead(c.text), c.encoded) << "text of " << c.text.size() << " bytes, read by Read";
    }
}

TEST_P(QuotedPrintableEncode, LinesAndEscapesRunOnAcrossChunks) {
    // 8192 = 113 lines of 72 and 56 more: the line started in the first chunk ends in the second.
    std::string text = std::string(8191, 'a') + "\xC6" + std::string(100, 'b');
    const std::string encoded = Encode(text);
    // The first chunk leaves 55 'a' on the open line. "=C6" brings it to 58 and 14 'b' bring it to
    // 72. The remaining 86 'b' then make one full line of 72 and a last line of 14.
    const std::string expected = EncodedRunOfA(8191).substr(0, 113 * 75) + std::string(55, 'a') + "=C6" +
                                 std::string(14, 'b') + "=\r\n" + std::string(72, 'b') + "=\r\n" + std::string(14, 'b');
    EXPECT_EQ(encoded, expected);
    EXPECT_EQ(EncodeByRead(text), expected);
}

TEST_P(QuotedPrintableEncode, ClosedLinesStayWithinSeventyFiveCharacters) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text.push_back(static_cast<char>(i * 7919 % 256));
    const std::string encoded = Encode(text);
    // Each span runs from a line's start through its soft-break '=', or to the end of the output.
    // A span may hold hard line breaks, since only soft breaks split it here.
    std::size_t start = 0;
    while (start < encoded.size()) {
        const std::size_t end = encoded.find("=\r\n", start);
        const std::size_t stop = end == std::string::npos ? encoded.size() : end + 1;
        EXPECT_LE(stop - start, 75u);
        start = end == std::string::npos ? encoded.size() : end + 3;
    }
}

TEST_P(QuotedPrintableEncode, HonoursTheByteCountAndThePosition) {
    const std::string text = "ab \r\ncd";
    TIdEncoderQuotedPrintable encoder(nullptr);
    TIdReadMemoryStream stream;
    stream.AttachMemory(text.data(), static_cast<std::int64_t>(text.size()));
    // A count of 3 ends the text after "ab ", so that space is escaped even though CR LF follows
    // it in the stream.
    EXPECT_EQ(encoder.Encode(stream, 3), "ab=20") << "the count ends the text: its last blank is escaped";
    EXPECT_EQ(stream.Position(), 3);
    // kAllBytes continues from position 3 to the end; once there, a further call gives an empty
    // string.
    EXPECT_EQ(encoder.Encode(stream, kAllBytes), "\r\ncd");
    EXPECT_EQ(encoder.Encode(stream, kAllBytes), "");
    stream.SetPosition(0);
    // A count of zero or below encodes nothing and leaves the position where it was.
    EXPECT_EQ(encoder.Encode(stream, 0), "");
    EXPECT_EQ(encoder.Encode(stream, -5), "");
    EXPECT_EQ(stream.Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, QuotedPrintableEncode, EveryKernelFamily(), KernelFamilyTestName);

} // namespace
