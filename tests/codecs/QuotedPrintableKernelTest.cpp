// SPDX-License-Identifier: MIT
// Every fast path of quoted-printable decoding, against texts whose decoding is known and against
// the scalar steps on texts made of every kind of token, wherever a step's block boundary falls.
#include "IdCoderQuotedPrintable.h"
#include "kernels/QuotedPrintableKernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using QuotedPrintableKernels::TKernel;
using QuotedPrintableKernels::TKernelOverride;

std::string Decode(const TKernel& kernel, const std::string& text) {
    TKernelOverride route(kernel);
    return TIdDecoderQuotedPrintable(nullptr).DecodeText(text);
}

std::string ScalarDecode(const std::string& text) {
    return Decode(QuotedPrintableKernels::ScalarKernel(), text);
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
