// SPDX-License-Identifier: MIT
#include "EveryKernel.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QuotedPrintableDecode : public ThroughEveryKernel {};

using namespace std::string_literals;

std::string Decode(const std::string& text) {
    return TIdDecoderQuotedPrintable(nullptr).DecodeText(text);
}

TEST_P(QuotedPrintableDecode, WorkedExamples) {
    const struct {
        std::string text, decoded;
    } cases[] = {
        {"", ""},
        {"a=3Db", "a=b"},
        {"=CF=F0=E8=E2=E5=F2", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"=cf=f0=e8=e2=e5=f2", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"=3d", "="},
        {"abc=\r\ndef", "abcdef"},
        {"x=20\r\ny", "x \r\ny"},
        {"x=09\r\ny", "x\t\r\ny"},
        {"=\n\nabc", "abc"},
        {"=\r\n\r\nabc", "\r\nabc"},
        {"=\n\r\rabc", "\rabc"},
        {"abc   ", "abc"},
        {"abc \r\n \r\n\t", "abc\r\n\r\n"},
        {"line1  \r\nline2", "line1  \r\nline2"},
        {"\r\n\n\r", "\r\n\n\r"},
        {"=G1", "G1"},
        {"==41", "A"},
        {"a= \r\nb", "a \r\nb"},
        {"a=", "a"},
        {"=4x", "\x04x"},
        {"=414", "A4"},
        {"abc=4", "abc\x04"},
        {"=20", " "},
        {"   ", ""},
        {" \t ", ""},
        {"=00=ff=7F", "\0\xFF\x7F"s},
        // "=20" is one space; the line break after it is ordinary text, whatever it is.
        {"x=20\ny", "x \ny"},
        {"x=20\n\ny", "x \n\ny"},
        {"x=20\ry", "x \ry"},
        {"x=20=\r\n\r\ny", "x \r\ny"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.text), c.decoded) << "text: " << c.text;
}

TEST_P(QuotedPrintableDecode, EveryEscapedByteInEitherCase) {
    constexpr char kHex[] = "0123456789ABCDEF", kLowerHex[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        const std::string upper = {'=', kHex[b >> 4], kHex[b & 15]};
        const std::string lower = {'=', kLowerHex[b >> 4], kLowerHex[b & 15]};
        EXPECT_EQ(Decode(upper), std::string(1, static_cast<char>(b))) << upper;
        EXPECT_EQ(Decode(lower), std::string(1, static_cast<char>(b))) << lower;
    }
}

TEST_P(QuotedPrintableDecode, EmptyResultWritesNothing) {
    TIdDecoderQuotedPrintable decoder(nullptr);
    TStringStream stream("keep");
    stream.SetPosition(4);
    decoder.DecodeToStream(" \t\r\n", stream);
    EXPECT_EQ(stream.DataString(), "keep\r\n");
    decoder.DecodeToStream("\t ", stream);
    EXPECT_EQ(stream.DataString(), "keep\r\n");
    EXPECT_EQ(stream.Position(), 6);
}

TEST_P(QuotedPrintableDecode, HelpersWorkOnTheFrontOfTheWorkingText) {
    std::string text = "abc \r\n \r\n\t";
    QuotedPrintable::TrimTrailingBlanks(text);
    EXPECT_EQ(text, "abc\r\n\r\n");
    std::string blanks = " \t \n";
    QuotedPrintable::TrimTrailingBlanks(blanks);
    EXPECT_EQ(blanks, "\n");

    // The parts before each "=" move to the front of the same buffer, long and short ones alike.
    const AnsiCodePage page = AnsiCodePage::Windows1251();
    std::string buffer = "ab=cd=0123456789abcdefghij=xyz";
    std::string_view working = buffer;
    char* out = QuotedPrintable::CutAtDelimiter(working, '=', page, buffer.data());
    EXPECT_EQ(std::string_view(buffer.data(), out), "ab");
    EXPECT_EQ(working, "cd=0123456789abcdefghij=xyz");
    out = QuotedPrintable::CutAtDelimiter(working, '=', page, out);
    EXPECT_EQ(std::string_view(buffer.data(), out), "abcd");
    out = QuotedPrintable::CutAtDelimiter(working, '=', page, out);
    EXPECT_EQ(std::string_view(buffer.data(), out), "abcd0123456789abcdefghij");
    EXPECT_EQ(working, "xyz");
    out = QuotedPrintable::CutAtDelimiter(working, '=', page, out);
    EXPECT_EQ(std::string_view(buffer.data(), out), "abcd0123456789abcdefghijxyz");
    EXPECT_EQ(working, "");

    for (const auto& [before, after] :
         {std::pair{"\r\n\r\nx", "\r\nx"}, {"\n\rx", "x"}, {"\r\rx", "x"}, {"\nx", "x"}, {"x\n", "x\n"}, {"\n", ""}}) {
        working = before;
        QuotedPrintable::SkipLineEnds(working);
        EXPECT_EQ(working, after) << before;
    }
}

TEST_P(QuotedPrintableDecode, DoubleByteCodePageNeverMatchesASecondByte) {
    const AnsiCodePage cp932 = AnsiCodePage::Load("CP932");
    TIdDecoderQuotedPrintable japanese(nullptr, cp932);
    TIdDecoderQuotedPrintable cyrillic(nullptr, AnsiCodePage::Windows1251());
    const struct {
        std::string text, onCp932, onCp1251;
    } cases[] = {
        {"\x81=41", "\x81=41",
         "\x81"
         "A"}, // "=" is the second byte of the character 81 3D
        {"\x82\xA0=41",
         "\x82\xA0"
         "A",
         "\x82\xA0"
         "A"}, // after a whole character "=" is an escape
        {"\x81\x81=41",
         "\x81\x81"
         "A",
         "\x81\x81"
         "A"}, // a second byte that could lead is still second
        {"\x81\x81\x81=41", "\x81\x81\x81=41",
         "\x81\x81\x81"
         "A"},
        {"=41\x81", "A\x81", "A\x81"}, // a lead byte with nothing after it
        {"\xB1=41",
         "\xB1"
         "A",
         "\xB1"
         "A"},                             // half-width katakana are single bytes
        {"=81=3D=41", "\x81=A", "\x81=A"}, // escaped bytes are output, not searched
    };
    for (const auto& c : cases) {
        EXPECT_EQ(japanese.DecodeText(c.text), c.onCp932) << c.text;
        EXPECT_EQ(cyrillic.DecodeText(c.text), c.onCp1251) << c.text;
    }
}

// UTF-8 has no lead bytes: a byte that starts a sequence never hides the "=" after it, which is
// an escape as under a single-byte code page, and the fast single-byte paths run.
TEST_P(QuotedPrintableDecode, Utf8ComparesPlainBytes) {
    const AnsiCodePage utf8 = AnsiCodePage::Load("UTF-8");
    EXPECT_FALSE(utf8.HasLeadBytes());
    TIdDecoderQuotedPrintable decoder(nullptr, utf8);
    TIdDecoderQuotedPrintable cyrillic(nullptr, AnsiCodePage::Windows1251());
    for (const std::string& text :
         std::initializer_list<std::string>{"\xD0=41", "\xE2\x82=41", "\xF0=3D=41", "\xD0\x9F=D0=9F", "\x81=41",
                                            std::string(100, '\xD0') + "=41=\r\n\xE2"})
        EXPECT_EQ(decoder.DecodeText(text), cyrillic.DecodeText(text)) << text;
    EXPECT_EQ(decoder.DecodeText("\xD0=41"), "\xD0"
                                             "A");
}

// A decoder made without a code page decodes in the one active at the time, so the user's choice
// reaches the main window's decoder made at its start.
TEST_P(QuotedPrintableDecode, FollowsTheActiveCodePageAtDecodeTime) {
    const AnsiCodePage before = AnsiCodePage::Active();
    TIdDecoderQuotedPrintable decoder(nullptr);
    AnsiCodePage::SetActive(AnsiCodePage::Load("CP932"));
    EXPECT_EQ(decoder.DecodeText("\x81=41"), "\x81=41");
    AnsiCodePage::SetActive(AnsiCodePage::Windows1251());
    EXPECT_EQ(decoder.DecodeText("\x81=41"), "\x81"
                                             "A");
    AnsiCodePage::SetActive(before);
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, QuotedPrintableDecode, EveryKernelFamily(), KernelFamilyTestName);

} // namespace
