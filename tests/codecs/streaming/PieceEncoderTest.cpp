// SPDX-License-Identifier: MIT
// A text handed to the piece encoder in blocks, however they fall, encodes to what EncodeText of the
// whole text gives: every short text cut at every place, and long texts in random blocks, for every
// method.
#include "codecs/streaming/PieceEncoder.h"
#include "codecs/catalogue/MethodCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Hands text over in blocks of the given lengths (0 for a read that got nothing; the last block
// takes the rest), then ends it as a reader does, with a read that finds the end.
std::string EncodeInBlocks(const MethodCoders& coders, const std::string& text,
                           const std::vector<std::size_t>& blocks) {
    std::string encoded;
    TPieceEncoder encoder(*coders.encoder, coders.encodePieces, [&encoded](std::string_view part) { encoded += part; });
    std::size_t at = 0;
    for (std::size_t i = 0; i <= blocks.size() && at < text.size(); ++i) {
        const std::size_t length = i < blocks.size() ? std::min(blocks[i], text.size() - at) : text.size() - at;
        std::copy_n(text.data() + at, length, encoder.Room(length).data());
        encoder.Took(length);
        at += length;
    }
    encoder.Room(16);
    encoder.Took(0);
    encoder.End();
    return encoded;
}

class PieceEncoder : public testing::TestWithParam<std::string_view> {};

std::string MethodName(const testing::TestParamInfo<std::string_view>& method) {
    return std::string(method.param);
}

INSTANTIATE_TEST_SUITE_P(Methods, PieceEncoder, testing::Values("base64", "base64url", "uue", "xxe", "qp"), MethodName);

// Texts up to 140 bytes (one UUE line, one line of its own up to 63 bytes, several lines) of bytes
// that matter to quoted-printable (blanks before line breaks, a blank at the end), cut in two at
// every place and in three around every place.
TEST_P(PieceEncoder, EveryShortTextCutAnywhereEncodesAsTheWhole) {
    const MethodCoders coders = MakeMethodCoders(GetParam());
    const std::string alphabet = std::string("a \t\r\n=\xE9", 7);
    std::mt19937 random(5);
    for (std::size_t size = 0; size <= 140; ++size) {
        std::string text(size, 'x');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        const std::string whole = coders.encoder->EncodeText(text);
        for (std::size_t cut = 0; cut <= size; ++cut) {
            ASSERT_EQ(EncodeInBlocks(coders, text, {cut}), whole) << size << " bytes cut at " << cut;
            ASSERT_EQ(EncodeInBlocks(coders, text, {cut, 0, 1}), whole) << size << " bytes cut at " << cut;
        }
    }
}

TEST_P(PieceEncoder, LongTextsInRandomBlocksEncodeAsTheWhole) {
    const MethodCoders coders = MakeMethodCoders(GetParam());
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::string text(50000 + random() % 50000, 'x');
        for (char& c : text)
            c = static_cast<char>(round % 2 ? random() : " \r\nab"[random() % 5]);
        std::vector<std::size_t> blocks;
        for (std::size_t sum = 0; sum < text.size(); sum += blocks.back())
            blocks.push_back(random() % (round % 3 == 0 ? 100 : 20000));
        ASSERT_EQ(EncodeInBlocks(coders, text, blocks), coders.encoder->EncodeText(text)) << "round " << round;
    }
}

// Base64 in lines: the lines run on across every cut, whatever their width, the line break and the
// padding; and the texts come out in whole blocks of the width as EncodeText makes them.
TEST(Base64PieceEncoder, LinesAreTheWholeTextsWhateverTheBlocks) {
    const std::pair<std::string_view, TBase64Choices> cases[] = {
        {"base64", {.wrap = 76}},
        {"base64", {.wrap = 64}},
        {"base64url", {.padding = false, .wrap = 5, .lineBreak = "\n"}},
        {"base64url", {.wrap = 1}},
        {"base64", {.padding = false, .wrap = 77, .lineBreak = "\n"}},
        {"base64url", {.padding = false}},
    };
    std::mt19937 random(76);
    for (const auto& [method, choices] : cases) {
        const MethodCoders coders = MakeMethodCoders(method, choices);
        SCOPED_TRACE(testing::Message() << method << " wrap " << choices.wrap);
        for (std::size_t size = 0; size <= 140; ++size) {
            std::string text(size, 'x');
            for (char& c : text)
                c = static_cast<char>(random());
            const std::string whole = coders.encoder->EncodeText(text);
            for (std::size_t cut = 0; cut <= size; ++cut)
                ASSERT_EQ(EncodeInBlocks(coders, text, {cut, 0, 2, 1}), whole) << size << " bytes cut at " << cut;
        }
        std::string text(100000, 'x');
        for (char& c : text)
            c = static_cast<char>(random());
        std::vector<std::size_t> blocks;
        for (std::size_t sum = 0; sum < text.size(); sum += blocks.back())
            blocks.push_back(random() % 10000);
        ASSERT_EQ(EncodeInBlocks(coders, text, blocks), coders.encoder->EncodeText(text));
    }
}

} // namespace

namespace {

// Quoted-printable's lines run on across blocks: fed a byte at a time, the encoder still passes its
// text on as it goes, holding back no more than the last byte and a line end that might end the text.
TEST(QuotedPrintableRunningEncoder, PassesTextOnAsItGoesWhateverTheBlocks) {
    std::mt19937 random(3);
    std::string text(20000, 'x');
    for (char& c : text)
        c = " \r\nab=\xE9"[random() % 7];
    const std::string whole = TIdEncoderQuotedPrintable(nullptr).EncodeText(text);
    std::string passed;
    QuotedPrintable::TRunningEncoder encoder([&passed](std::string_view part) { passed += part; });
    for (const char c : text)
        encoder.Add(std::string_view(&c, 1));
    EXPECT_GE(passed.size() + 8, whole.size()) << "held back before the end";
    encoder.End();
    EXPECT_EQ(passed, whole);
}

} // namespace
