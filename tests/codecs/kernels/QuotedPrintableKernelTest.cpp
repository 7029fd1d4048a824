// SPDX-License-Identifier: MIT
// Every fast path of quoted-printable encoding and decoding: against plain reference code, against
// texts whose decoding is known, and against the scalar steps wherever a step's block boundary
// falls.
#include "codecs/kernels/QuotedPrintableKernels.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using QuotedPrintableKernels::TKernel;
using QuotedPrintableKernels::TKernelOverride;

std::string Decode(const TKernel& kernel, const std::string& text) {
    TKernelOverride route(kernel);
    return TIdDecoderQuotedPrintable(nullptr).DecodeText(text);
}

std::string ScalarDecode(const std::string& text) {
    return Decode(QuotedPrintableKernels::ScalarKernel(), text);
}

std::string Encode(const TKernel& kernel, const std::string& bytes) {
    TKernelOverride route(kernel);
    return TIdEncoderQuotedPrintable(nullptr).EncodeText(bytes);
}

// Straight from the rules, a byte at a time: an escape is "=" and two uppercase hex digits; a line
// that holds more than 71 characters is closed with a soft line break.
std::string ReferenceEncode(const std::string& bytes) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    constexpr int kLongestOpenLine = 71;
    const auto isLineBreak = [](char c) { return c == '\r' || c == '\n'; };
    std::string text;
    int lineLength = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool blankKept = (b == '\t' || b == ' ') && i + 1 < bytes.size() && !isLineBreak(bytes[i + 1]);
        const bool literal = (b >= 0x21 && b <= 0x7E && b != '=') || isLineBreak(bytes[i]) || blankKept;
        const std::string piece =
            literal ? std::string(1, bytes[i]) : std::string{'=', kHexDigits[b >> 4], kHexDigits[b & 15]};
        text += piece;
        lineLength += static_cast<int>(piece.size());
        if (lineLength > kLongestOpenLine) {
            text += "=\r\n";
            lineLength = 0;
        }
    }
    if (lineLength == 0 && !text.empty())
        text.resize(text.size() - 2); // no line break after the last line
    return text;
}

// Bytes of the kinds the encoder tells apart, blanks and line breaks often side by side.
std::string RandomEncoderInput(std::mt19937& random, std::size_t size) {
    static const std::string kinds = "\t \r\n=aZ~!\x7F\x80\xC0\xFF";
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = random() % 3 == 0 ? static_cast<char>(random()) : kinds[random() % kinds.size()];
    return bytes;
}

std::string KernelName(const testing::TestParamInfo<const TKernel*>& info) {
    return std::string(info.param->name);
}

class QuotedPrintableKernelTest : public testing::TestWithParam<const TKernel*> {
protected:
    const TKernel& Kernel() const { return *GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Supported, QuotedPrintableKernelTest,
                         testing::ValuesIn(QuotedPrintableKernels::SupportedKernels().begin(),
                                           QuotedPrintableKernels::SupportedKernels().end()),
                         KernelName);

TEST_P(QuotedPrintableKernelTest, EncodesAsTheRulesSayAtEveryLineLengthAndChunkBoundary) {
    std::mt19937 random(11);
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size < 300; ++size)
        sizes.push_back(size);
    for (std::size_t size = 8192 - 40; size < 8192 + 40; ++size) // the encoder reads 8192 bytes at a time
        sizes.push_back(size);
    sizes.push_back(100000);
    for (const std::size_t size : sizes) {
        const std::string bytes = RandomEncoderInput(random, size);
        const std::string encoded = Encode(Kernel(), bytes);
        ASSERT_EQ(encoded, ReferenceEncode(bytes)) << "size " << size;
        ASSERT_EQ(Decode(Kernel(), encoded), bytes) << "size " << size;
    }
}

TEST_P(QuotedPrintableKernelTest, EncodesLongRunsOfOneKind) {
    // All plain, all escaped, and blanks each before a line break: steps that close no line,
    // one, or a line in every step.
    for (const std::string& unit : {"a"s, "\xE9"s, " \r\n"s, "\t\n"s, "="s, "ab\xFF"s}) {
        std::string bytes;
        while (bytes.size() < 5000)
            bytes += unit;
        ASSERT_EQ(Encode(Kernel(), bytes), ReferenceEncode(bytes)) << "unit \"" << unit << "\"";
    }
}

// A blank is escaped only when CR or LF follows it, so the pair must be told apart wherever a step
// of the encoding kernels ends between them; the line breaks of the text and soft ones side by side.
TEST_P(QuotedPrintableKernelTest, EncodesBlanksBeforeLineEndsAtEveryStepEdge) {
    for (const std::string& pair : {" \r"s, "\t\n"s, " \n"s, "\t\r\n"s, "\xA0\r"s, "=\n"s}) {
        for (std::size_t lead = 0; lead < 100; ++lead) {
            std::string bytes(lead, 'q');
            for (int k = 0; k < 6; ++k)
                bytes += pair + std::string(static_cast<std::size_t>(k * 7), k % 2 ? '\xE0' : 'w');
            ASSERT_EQ(Encode(Kernel(), bytes), ReferenceEncode(bytes)) << "pair \"" << pair << "\" after " << lead;
        }
    }
}

// Patterns repeated so that several of their tokens fall in one step and across the edges of
// steps: escapes with one digit (the AVX2 kernel mends them apart), lone "=", soft line breaks of
// every kind, CR without LF, lowercase and invalid escapes.
TEST_P(QuotedPrintableKernelTest, MatchesTheScalarStepsOnDenseRepeatedTokens) {
    const std::vector<std::string> patterns = {"=4x",  "=a=", "=\r=", "=\n\n", "=20\r\n", "a\rb", "=\r",
                                               "=e9=", "=G1", "=3d-", "=\r\n", "=F",      "=9=A", "= \t"};
    for (const std::string& pattern : patterns) {
        for (std::size_t lead = 0; lead < 70; ++lead) {
            std::string text(lead, 'k');
            while (text.size() < lead + 300)
                text += pattern;
            ASSERT_EQ(Decode(Kernel(), text), ScalarDecode(text)) << "pattern \"" << pattern << "\" after " << lead;
        }
    }
}

// The decoded bytes are written over the text already read, at first right on top of it: long
// plain runs, then escapes one by one, so that the writing falls behind the reading a little at a
// time, and again after runs that keep it where it is.
TEST_P(QuotedPrintableKernelTest, DecodesInPlaceWhileTheWritingCatchesUpWithTheReading) {
    std::mt19937 random(9);
    for (int round = 0; round < 200; ++round) {
        std::string text, expected;
        for (int piece = 0; piece < 12; ++piece) {
            const std::size_t plain = random() % 150;
            for (std::size_t i = 0; i < plain; ++i)
                text.push_back(static_cast<char>('a' + random() % 26));
            expected += text.substr(text.size() - plain);
            const std::size_t escapes = random() % 4;
            for (std::size_t i = 0; i < escapes; ++i) {
                const auto byte = static_cast<unsigned char>(random());
                text += {'=', "0123456789ABCDEF"[byte >> 4], "0123456789abcdef"[byte & 15]};
                expected.push_back(static_cast<char>(byte));
            }
        }
        text += '.';
        expected += '.';
        ASSERT_EQ(Decode(Kernel(), text), expected) << "round " << round;
    }
}

// Plain bytes (any but "="), escapes of random bytes in either case and soft line breaks, built
// with the bytes they stand for: the decoding is known without asking any decoder.
TEST_P(QuotedPrintableKernelTest, DecodesEscapesPlainBytesAndSoftBreaksExactly) {
    constexpr char kUpper[] = "0123456789ABCDEF", kLower[] = "0123456789abcdef";
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        std::string text, expected;
        const std::size_t tokens = random() % 400;
        for (std::size_t i = 0; i < tokens; ++i) {
            const auto byte = static_cast<unsigned char>(random());
            switch (random() % 4) {
            case 0:
            case 1: { // an escape
                const char* digits = random() % 2 ? kUpper : kLower;
                text += {'=', digits[byte >> 4], digits[byte & 15]};
                expected.push_back(static_cast<char>(byte));
                break;
            }
            case 2: // a plain byte
                text.push_back(byte == '=' ? 'x' : static_cast<char>(byte));
                expected.push_back(text.back());
                break;
            default: // a soft line break
                text += "=\r\n";
            }
        }
        text += '.'; // blanks at the very end would be dropped
        expected += '.';
        ASSERT_EQ(Decode(Kernel(), text), expected) << "round " << round;
    }
}

// Everything the scalar steps handle on their own, put at every distance from a block boundary in
// a long text of escapes and plain bytes: a step must stop before it or decode it exactly as
// they do.
TEST_P(QuotedPrintableKernelTest, MatchesTheScalarStepsAroundEveryKindOfToken) {
    const std::vector<std::string> tokens = {
        "=G1",   "==41",   "=4x", "=414",    "=4",   "=",     "=\r",  "=\n",     "=\r\r",    "=\n\r",
        "=\n\n", "=\r\n",  "= ",  "=\r\n\r", "=20 ", "=\xE9", "\r\n", " \t",     "=3D=3d",   "=0",
        "=F=",   "=\r=\n", "==",  "===",     "=1=2", "=a",    "=fG",  "\r=0A\n", "=\r\n=41", "x=\r\n=\r\ny"};
    std::mt19937 random(77);
    const std::string filler = "=E0=e1b c=F2d=\r\n";
    for (const std::string& token : tokens) {
        for (std::size_t lead = 0; lead < 140; ++lead) {
            std::string text;
            while (text.size() < lead)
                text += filler[random() % filler.size()] == '=' ? "=C4" : "k";
            text += token;
            for (int k = 0; k < 90; ++k)
                text += random() % 2 ? "=D5" : "m";
            ASSERT_EQ(Decode(Kernel(), text), ScalarDecode(text)) << "token \"" << token << "\" after " << lead;
        }
    }
}

// Random texts drawn from the same tokens, densely, with the text's own end at every position.
TEST_P(QuotedPrintableKernelTest, MatchesTheScalarStepsOnTokenSoup) {
    const std::vector<std::string> pieces = {"=", "\r", "\n", " ", "A", "f", "3", "G", "\xF0", "=41", "=\r\n", "z"};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const std::size_t count = random() % 200;
        for (std::size_t i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        ASSERT_EQ(Decode(Kernel(), text), ScalarDecode(text)) << "round " << round;
    }
}

} // namespace
