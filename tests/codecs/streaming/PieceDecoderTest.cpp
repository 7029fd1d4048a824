// SPDX-License-Identifier: MIT
// A text handed to the piece decoder in blocks, however they fall, decodes to what DecodeText of the
// whole text gives, and fails with the same error at the same place: small texts cut at every
// position, and random texts with long runs in random blocks, the runs held in a temporary file past
// a few bytes.
#include "codecs/streaming/PieceDecoder.h"
#include "codecs/catalogue/MethodCatalogue.h"
#include "core/text/AnsiCodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The decoding, or the error message with its place in the text, for comparing.
struct TOutcome {
    std::string bytes;
    std::string error;
    std::int64_t offset = -1, length = 0;
    TLineColumn place;
    bool operator==(const TOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TOutcome& outcome) {
    if (outcome.error.empty())
        return out << "decoded " << outcome.bytes.size() << " bytes";
    return out << "raised " << outcome.error << " at " << outcome.offset << " (" << outcome.length << " bytes), line "
               << outcome.place.line << ", column " << outcome.place.column;
}

// The whole text at once, its error's line and column counted over the whole text.
TOutcome DecodeWhole(const MethodCoders& coders, const std::string& text) {
    TOutcome outcome;
    try {
        outcome.bytes = coders.decoder->DecodeText(text);
    } catch (const EIdException& e) {
        const auto offset = static_cast<std::size_t>(e.Offset());
        const TTextPosition at = Advanced({}, std::string_view(text).substr(0, offset));
        outcome = {"", e.what(), e.Offset(), e.Length(), LineColumnAt(at, std::string_view(text).substr(offset))};
    }
    return outcome;
}

// Hands text over in blocks of the given lengths (the last block takes the rest).
TOutcome DecodeInBlocks(const MethodCoders& coders, const std::string& text, const std::vector<std::size_t>& blocks,
                        std::size_t runMemory, bool sizeExpected = false) {
    TOutcome outcome;
    TPieceDecoder decoder(
        *coders.decoder, coders.decodePieces, [&outcome](std::string_view bytes) { outcome.bytes += bytes; },
        runMemory);
    if (sizeExpected)
        decoder.ExpectSize(text.size());
    try {
        std::size_t at = 0;
        for (std::size_t i = 0; at < text.size(); ++i) {
            const std::size_t length = i < blocks.size() ? std::min(blocks[i], text.size() - at) : text.size() - at;
            std::copy_n(text.data() + at, length, decoder.Room(length).data());
            decoder.Took(length);
            at += length;
        }
        decoder.Room(64); // as a reader does: the read that finds the end takes nothing
        decoder.End();
    } catch (const ECodecErrorAt& e) {
        return {"", e.what(), e.Offset(), e.Length(), e.Place()};
    }
    return outcome;
}

// Quoted-printable's runs of every kind, each at the end of a text and before more text.
TEST(PieceDecoder, QuotedPrintableRunsCutAtEveryPositionDecodeAsTheWhole) {
    const MethodCoders coders = MakeMethodCoders("qp");
    const std::string runs[] = {"\r\n\r\n\r\n\r\n", "\n\n\n\r\r",       "        ",  "\t \t \t",
                                " \r\n \r\n \r\n",  "\r\n  \r\n\t\r\n", "========",  "=\r\n=\r\n=\r\n",
                                "=\n=\n=\r=\n\r",   "=A=A=A=A=a",       "=4=41=414", "= = =\t=\r\n ",
                                "=\r\n  =\r\n  "};
    const std::string befores[] = {"", "x", "x=", "=4", "a \t"};
    const std::string afters[] = {"", "y", "1", "\r\nz", " \t", "=41", "="};
    for (const std::string& run : runs) {
        for (const std::string& before : befores) {
            for (const std::string& after : afters) {
                const std::string text = before + run + after;
                const TOutcome whole = DecodeWhole(coders, text);
                for (std::size_t cut = 1; cut < text.size(); ++cut)
                    ASSERT_EQ(DecodeInBlocks(coders, text, {cut}, 4), whole) << "\"" << text << "\" cut at " << cut;
                ASSERT_EQ(DecodeInBlocks(coders, text, std::vector<std::size_t>(text.size(), 1), 4), whole)
                    << "\"" << text << "\" byte by byte";
            }
        }
    }
}

struct TRandomCase {
    std::string method;
    std::vector<std::string> tokens; // texts are drawn from these, with long runs of each
    TBase64Choices choices = {};
};

std::string Name(const testing::TestParamInfo<TRandomCase>& info) {
    return info.param.method + (info.param.choices.ignoreGarbage ? "IgnoringGarbage" : "");
}

class PieceDecoderRandom : public testing::TestWithParam<TRandomCase> {};

INSTANTIATE_TEST_SUITE_P(
    Methods, PieceDecoderRandom,
    testing::Values(
        TRandomCase{"base64", {"QUJD", "YQ==", "Zm9v", "+/+/", " ", "\t", "\r\n", "\n", "!", "Y"}},
        TRandomCase{"base64url", {"QUJD", "YQ==", "YQ", "-_-_", " ", "\r\n", "+", "!", "Y", "YWI"}},
        TRandomCase{"base64", {"QUJD", "YQ==", "+/+/", "-", "!\xC0", " ", "\r\n", "Y"}, {.ignoreGarbage = true}},
        TRandomCase{"base64url", {"QUJD", "-_-_", "YQ", "+/", "!", " ", "\n", "Y"}, {.ignoreGarbage = true}},
        TRandomCase{"uue", {"M86)C", "#86)C", "``", " ", "\r\n", "\n", "\r", "begin 644 a\n", "end", "a"}},
        TRandomCase{"xxe", {"h+0-9", "1+0-9", "++", " ", "\r\n", "\n", "\r", "begin 644 a\n", "end", "~"}},
        TRandomCase{"qp", {"=E9",  "=e9", "=4", "=",  "=G", "=\r\n", "=\n",  "=\r", " ",      "\t",
                           "\r\n", "\n",  "\r", "ab", "7",  "\xF0",  "x=20", "=A",  "= \r\n", " \r\n"}}),
    Name);

// Runs of up to thousands of one token, blocks from one byte to a few thousand, and runs held in
// a temporary file past 16 bytes.
TEST_P(PieceDecoderRandom, DecodesAsTheWholeInAnyBlocks) {
    const TRandomCase& c = GetParam();
    const MethodCoders coders = MakeMethodCoders(c.method, c.choices);
    std::mt19937 random(17);
    int failed = 0;
    for (int round = 0; round < 60; ++round) {
        std::string text;
        while (text.size() < 40000) {
            const std::string& token = c.tokens[random() % c.tokens.size()];
            const std::size_t repeat = random() % 8 == 0 ? 1 + random() % 3000 : 1;
            for (std::size_t i = 0; i < repeat; ++i)
                text += token;
        }
        if (c.method != "qp" && round % 2 == 0) // half of them free of errors, to compare the bytes
            text = coders.encoder->EncodeText(text);
        std::vector<std::size_t> blocks;
        for (std::size_t sum = 0; sum < text.size(); sum += blocks.back())
            blocks.push_back(1 + random() % (round % 3 == 0 ? 8 : 5000));
        const TOutcome whole = DecodeWhole(coders, text);
        failed += !whole.error.empty();
        ASSERT_EQ(DecodeInBlocks(coders, text, blocks, 16), whole) << "round " << round;
    }
    if (c.method != "qp") {
        EXPECT_GT(failed, 0) << "no text met an error";
    }
}

} // namespace

namespace {

// Past 2 GiB without a big file: Base64 generated block by block, a few short lines and then one
// line of more than 2^31 characters, with an invalid character near its end. Its offset and column
// only come out right when they are counted in 64 bits.
TEST(PieceDecoder, PlacesAnErrorPast2GiB) {
    const MethodCoders coders = MakeMethodCoders("base64");
    constexpr std::size_t kBlock = std::size_t{256} << 10;
    constexpr std::uint64_t kLongLine = (std::uint64_t{1} << 31) + 8;
    const std::string start = "QUJD\r\nQUJD\nQUJD\r";
    const std::string fault = "QU!D\r\n";
    std::string block(kBlock, '\0');
    for (std::size_t i = 0; i < kBlock; i += 4)
        block.replace(i, 4, "QUJD");
    std::uint64_t decoded = 0;
    TPieceDecoder decoder(
        *coders.decoder, coders.decodePieces, [&decoded](std::string_view bytes) { decoded += bytes.size(); }, 16);
    const auto feed = [&decoder](std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), decoder.Room(bytes.size()).data());
        decoder.Took(bytes.size());
    };
    try {
        feed(start);
        for (std::uint64_t fed = 0; fed < kLongLine; fed += kBlock)
            feed(std::string_view(block).substr(
                0, static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, kLongLine - fed))));
        feed(fault);
        decoder.End();
        FAIL() << "decoded " << decoded << " bytes";
    } catch (const ECodecErrorAt& e) {
        EXPECT_EQ(e.Message(), "Invalid character in DecodeToStream.");
        EXPECT_EQ(static_cast<std::uint64_t>(e.Offset()), start.size() + kLongLine + 2);
        EXPECT_EQ(e.Length(), 1);
        EXPECT_EQ(e.Place(), (TLineColumn{4, kLongLine + 3}));
    }
}

} // namespace

namespace {

// On a double-byte code page quoted-printable has no cut (one could fall inside a character): the
// whole text is held, however it comes, and decodes as the whole, "=" after a lead byte included.
TEST(PieceDecoder, QuotedPrintableOnADoubleByteCodePageDecodesTheWholeText) {
    struct TActiveCodePage {
        const AnsiCodePage before = AnsiCodePage::Active();
        explicit TActiveCodePage(const char* name) { AnsiCodePage::SetActive(AnsiCodePage::Load(name)); }
        ~TActiveCodePage() { AnsiCodePage::SetActive(before); }
    } cp932("CP932"); // the decoder decodes in the code page active at the time
    const MethodCoders coders = MakeMethodCoders("qp");
    ASSERT_EQ(coders.decodePieces.cut, nullptr);
    const std::string tokens[] = {"\x82=", "=82=A0", "\x81", "=\r\n", " ", "\r\n", "ab", "=4", "\x82\xA0"};
    std::mt19937 random(23);
    std::string text;
    while (text.size() < 300000)
        text += tokens[random() % std::size(tokens)];
    const TOutcome whole = DecodeWhole(coders, text);
    for (const std::size_t most : {1, 7, 4096, 70000}) {
        std::vector<std::size_t> blocks;
        for (std::size_t sum = 0; sum < text.size(); sum += blocks.back())
            blocks.push_back(1 + random() % most);
        ASSERT_EQ(DecodeInBlocks(coders, text, blocks, 1 << 20), whole) << "blocks of at most " << most;
        ASSERT_EQ(DecodeInBlocks(coders, text, blocks, 1 << 20, true), whole) << "blocks of at most " << most;
    }
}

} // namespace

namespace {

// A Base64 character that fails whatever follows shows as a waiting error at once, even in a piece
// that blanks keep from being cut (an input of blanks after it may never end); one that what
// follows may yet make valid does not.
TEST(PieceDecoder, Base64ShowsASureInvalidCharacterInAnOpenPiece) {
    const struct {
        std::string text;
        std::int64_t waitsAt; // -1: no error waits
    } cases[] = {
        {"YWJj!", 4}, {"YWJj Y!", 6}, {"YWJj\r\nYW !", 9}, {"YWJjY=", 5}, {"YWJjYW=", -1}, {"YWJjYW", -1}, {"!", 0},
    };
    const MethodCoders coders = MakeMethodCoders("base64");
    for (const auto& c : cases) {
        TPieceDecoder decoder(
            *coders.decoder, coders.decodePieces, [](std::string_view) {}, 64);
        for (const std::string& block : {c.text, std::string(1000, ' ')}) {
            std::copy_n(block.data(), block.size(), decoder.Room(block.size()).data());
            decoder.Took(block.size());
        }
        EXPECT_EQ(decoder.ErrorWaits(), c.waitsAt >= 0) << c.text;
        if (c.waitsAt >= 0) {
            EXPECT_EQ(decoder.WaitingErrorOffset(), static_cast<std::uint64_t>(c.waitsAt)) << c.text;
            try {
                decoder.RaiseWaitingError();
            } catch (const ECodecErrorAt& e) {
                EXPECT_STREQ(e.what(), "Invalid character in DecodeToStream.") << c.text;
            }
        }
    }
}

} // namespace
