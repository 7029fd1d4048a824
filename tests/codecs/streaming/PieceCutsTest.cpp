// SPDX-License-Identifier: MIT
// Wherever a cut rule cuts a text, the two parts must decode to the decoding of the whole: checked
// for every prefix of texts full of what makes a cut wrong.
#include "codecs/streaming/PieceCuts.h"
#include "codecs/catalogue/MethodCatalogue.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct TCutCase {
    std::string method;
    std::vector<std::string> tokens; // random texts are drawn from these (Base64's make whole groups)
};

std::string Name(const testing::TestParamInfo<TCutCase>& info) {
    return info.param.method;
}

class PieceCutTest : public testing::TestWithParam<TCutCase> {};

INSTANTIATE_TEST_SUITE_P(
    Methods, PieceCutTest,
    testing::Values(TCutCase{"base64", {"QUJD", "YQ==", "Zm9v", "Yg==", "+/+/", " ", "\t", "\r\n", "\n"}},
                    TCutCase{"uue", {"M86)C", "#86)C", "``", " ", "\r\n", "\n", "\r", "begin 644 a\n", "end\r\n", "A"}},
                    TCutCase{"xxe", {"h+0-9", "1+0-9", "++", " ", "\r\n", "\n", "\r", "begin 644 a\n", "end\n", "z"}},
                    TCutCase{"qp",
                             {"=E9",   "=e9",    "=4",           "=",    "==",   "=G",     "=\r\n",     "=\n", "=\r",
                              "=\n\r", " ",      "\t",           "\r\n", "\n",   "\r",     "ab",        "7",   "\xF0",
                              "x=20",  "= \r\n", "\r\n\r\n\r\n", "    ", "====", "=A=A=A", " \r\n \r\n"}}),
    Name);

TEST_P(PieceCutTest, BothPartsDecodeToTheWhole) {
    const TCutCase& c = GetParam();
    const MethodCoders coders = MakeMethodCoders(c.method);
    const TPieceCut cut = coders.decodePieces.cut;
    ASSERT_NE(cut, nullptr);
    const auto decode = [&](const std::string& text, bool& failed) {
        failed = false;
        try {
            return coders.decoder->DecodeText(text);
        } catch (const std::exception&) {
            failed = true;
            return std::string();
        }
    };
    std::mt19937 random(99);
    for (int round = 0; round < 20; ++round) {
        std::string text;
        while (text.size() < 600)
            text += c.tokens[random() % c.tokens.size()];
        bool wholeFailed = false;
        const std::string whole = decode(text, wholeFailed);
        for (std::size_t prefix = 1; prefix <= text.size(); ++prefix) {
            const std::size_t at = cut(std::string_view(text).substr(0, prefix));
            ASSERT_LE(at, prefix);
            if (at == 0)
                continue;
            bool headFailed = false, tailFailed = false;
            // Decoded as the piece decoder does: as text that goes on, where the method asks it.
            const char goesOn = coders.decodePieces.goesOn;
            std::string head = decode(text.substr(0, at) + (goesOn ? std::string(1, goesOn) : ""), headFailed);
            if (goesOn && !headFailed) {
                ASSERT_TRUE(head.ends_with(goesOn));
                head.pop_back();
            }
            const std::string tail = decode(text.substr(at), tailFailed);
            // A text that fails fails in one of its parts; one that decodes decodes in both.
            ASSERT_EQ(headFailed || tailFailed, wholeFailed) << "round " << round << ", cut at " << at;
            if (!wholeFailed) {
                ASSERT_EQ(head + tail, whole) << "round " << round << ", cut at " << at;
            }
        }
    }
}

} // namespace

namespace {

// A line with no end yet may be shortened: whatever follows it, it decodes as before. Lines of
// every kind with long rests: blank, framing, data with stray characters after its count.
TEST(ShortenOpenLine, ALineDecodesAsBeforeWhateverFollows) {
    std::mt19937 random(5);
    const auto pick = [&random](std::string_view from) { return from[random() % from.size()]; };
    for (const std::string method : {"uue", "xxe"}) {
        SCOPED_TRACE(method);
        const MethodCoders coders = MakeMethodCoders(method);
        const std::string dataLine = coders.encoder->EncodeText(std::string(45, 'q'));
        const std::string starts[] = {
            "", " \t ", "end", "end  ", "begin 644 a", "en", dataLine, dataLine.substr(0, 20)};
        const std::string_view rests[] = {" \t", " \t|", "AZaz09+-`", "\x01\xFF~"};
        const auto decode = [&](const std::string& text) {
            try {
                return coders.decoder->DecodeText(text);
            } catch (const std::exception& e) {
                return std::string("raised ") + e.what();
            }
        };
        for (int round = 0; round < 400; ++round) {
            std::string line = starts[random() % std::size(starts)];
            const std::string_view rest = rests[random() % std::size(rests)];
            const std::size_t length = 100 + random() % 300;
            while (line.size() < length)
                line += pick(rest);
            if (random() % 2 == 0) // one character that is not blank, far from the start
                line += pick("|Z`");
            std::string shortened = line;
            ShortenOpenLine(shortened);
            ASSERT_LE(shortened.size(), 129u);
            for (const std::string after : {"\n", "\r\n#86)C\n", " \t|\n", "end\r"})
                ASSERT_EQ(decode(shortened + after), decode(line + after)) << "line \"" << line << "\"";
        }
    }
}

} // namespace
