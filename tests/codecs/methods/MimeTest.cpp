// SPDX-License-Identifier: MIT
#include "EveryKernel.h"
#include "codecs/methods/IdCoderMIME.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace {

// Each fixture is instantiated at the end of the file with EveryKernelFamily(), so every TEST_P
// below runs once for each value that list yields, named by KernelFamilyTestName.
class MimeEncode : public ThroughEveryKernel {};
class MimeDecode : public ThroughEveryKernel {};
class MimeRoundTrip : public ThroughEveryKernel {};

using namespace std::string_literals;

// Returns the 256 byte values 0 to 255 in ascending order, one each, for use as a round-trip text
// and as the source of the corruption test.
std::string AllByteValues() {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

struct EncodeCase {
    std::string text;
    std::string encoded;
};

// Lengths 0 to 4 show the padding rule: 1 byte gives 2 characters and "==", 2 bytes give 3 and
// "=", 3 bytes give 4 with no pad, and "abcd" is one full group followed by a padded one.
TEST_P(MimeEncode, WorkedExamples) {
    const EncodeCase cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"abcd", "YWJjZA=="},
        {"Hello", "SGVsbG8="},
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "z/Do4uXy"},
        {"\0\0\0"s, "AAAA"},
        {"\xFF\xFF\xFF", "////"},
    };
    TIdEncoderMIME encoder(nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(encoder.EncodeText(c.text), c.encoded) << "text: " << c.text;
}

TEST_P(MimeEncode, NeverBreaksLines) {
    TIdEncoderMIME encoder(nullptr);
    // 57 bytes are 19 groups, so 76 characters; 58 bytes need 20 groups, 80 characters, and the
    // result must still hold no CR or LF after the 76th.
    EXPECT_EQ(encoder.EncodeText(std::string(57, 'x')).size(), 76u);
    const std::string long_run = encoder.EncodeText(std::string(58, 'x'));
    EXPECT_EQ(long_run.size(), 80u);
    EXPECT_EQ(long_run.find_first_of("\r\n"), std::string::npos);
}

TEST_P(MimeEncode, FillCharIsAssignable) {
    TIdEncoderMIME encoder(nullptr);
    // Only the pad changes: "a" still encodes to "YQ" and both pad positions take the new
    // character, while the coding table stays MimeAlphabet.
    encoder.SetFillChar('*');
    EXPECT_EQ(encoder.EncodeText("a"), "YQ**");
    EXPECT_EQ(encoder.CodingTable(), MimeAlphabet);
}

// message is read only when decoded is nullopt; for cases that succeed it stays empty.
struct DecodeCase {
    std::string encoded;
    std::optional<std::string> decoded; // nullopt: raises
    std::string message;                // expected message when it raises
};

const std::string kUneven = "Uneven size in DecodeToStream.";
const std::string kInvalid = "Invalid character in DecodeToStream.";

std::string Times(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

TEST_P(MimeDecode, TableOfCases) {
    // abc40 is 120 bytes and plain160 is their 160-character encoding, so the long cases run many
    // whole groups before reaching the case's own tail.
    const std::string abc40 = Times("ABC", 40), plain160 = Times("QUJD", 40);
    const DecodeCase cases[] = {
        {"", ""s, ""},
        {"YWJj", "abc"s, ""},
        {"YQ==", "a"s, ""},
        {"YWI=", "ab"s, ""},
        {"SGVsbG8=", "Hello"s, ""},
        {"YQ==YQ==", "aa"s, ""},               // a short group ends only its own group
        {"YWJ=", "ab"s, ""},                   // pad in position 4 drops the third byte
        {"YQ=a", "a"s, ""},                    // position 3 decides first, position 4 is ignored
        {"YQ=\xFF", "a"s, ""},                 // ignored positions may hold anything
        {"YWJj\r\n", "abc"s, ""},              // line breaks are skipped...
        {"YW\r\nJj", "abc"s, ""},              // ...wherever they stand
        {" Y\tW J j \r", "abc"s, ""},          // and so are TAB and space
        {"YWJj\r\nYW", std::nullopt, kUneven}, // only the remaining characters count
        {"YQ", std::nullopt, kUneven},
        {"YWJjY", std::nullopt, kUneven},
        {"====", std::nullopt, kInvalid}, // a pad's value would reach the first byte
        {"YWJj!!!!", std::nullopt, kInvalid},
        {"Y\0=="s, std::nullopt, kInvalid},  // code 0 is outside the alphabet
        {"YW\x80=", std::nullopt, kInvalid}, // so are codes 128 to 255
        {"=QYQ", std::nullopt, kInvalid},
        {"YWJ.", std::nullopt, kInvalid},
        // Long enough for every kernel to decode blocks of its own before the scalar rules go on.
        {plain160 + "YQ==", abc40 + "a", ""},
        {Times("QUJD", 20) + "\r\n" + Times("QUJD", 20), abc40, ""},
        {plain160 + "YWJ.", std::nullopt, kInvalid},
        {plain160 + "YWJjY", std::nullopt, kUneven},
    };
    // One decoder serves every case, so a case that raises is followed by cases that still expect
    // correct output from it.
    TIdDecoderMIME decoder(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE("encoded: " + c.encoded);
        if (c.decoded) {
            EXPECT_EQ(decoder.DecodeText(c.encoded), *c.decoded);
            continue;
        }
        try {
            decoder.DecodeText(c.encoded);
            ADD_FAILURE() << "expected " << c.message;
        } catch (const EIdException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_P(MimeDecode, DecodeToStreamWritesAtThePositionOfAStreamThatHoldsText) {
    TIdDecoderMIME decoder(nullptr);
    TStringStream appended("xy");
    appended.SetPosition(2);
    // Writing starts at the stream's position: "xy" positioned at 2 grows to "xyabc", while
    // "12345" at its start is overwritten, not truncated, so "45" stays and the position ends
    // after the three written bytes.
    decoder.DecodeToStream("YWJj", appended);
    EXPECT_EQ(appended.DataString(), "xyabc");
    TStringStream overwritten("12345");
    decoder.DecodeToStream("YWJj", overwritten);
    EXPECT_EQ(overwritten.DataString(), "abc45");
    EXPECT_EQ(overwritten.Position(), 3);
}

TEST_P(MimeDecode, DecodeGroupFollowsTheTable) {
    TIdDecoderMIME decoder(nullptr);
    EXPECT_EQ(decoder.DecodeGroup('Y', 'W', 'J', 'j'), (std::array<std::uint8_t, 3>{0x61, 0x62, 0x63}));
    // DecodeGroup applies the table to all four characters with no pad handling: "YQ==" still
    // gives three bytes, the first 0x61 as for "a" and the other two whatever the entries for '='
    // produce.
    EXPECT_EQ(decoder.DecodeGroup('Y', 'Q', '=', '='), (std::array<std::uint8_t, 3>{0x61, 0x3F, 0xFF}));
}

TEST_P(MimeDecode, SharedTableMatchesTheAlphabet) {
    // The table is indexed by character code minus one: 'A' maps to 0 and '/' to 63, while '=' and
    // space are outside the alphabet.
    EXPECT_EQ(MimeDecodeTable['A' - 1], 0);
    EXPECT_EQ(MimeDecodeTable['/' - 1], 63);
    EXPECT_EQ(MimeDecodeTable['=' - 1], kNotInAlphabet);
    EXPECT_EQ(MimeDecodeTable[' ' - 1], kNotInAlphabet);
    TIdDecoderMIME decoder(nullptr);
    EXPECT_EQ(decoder.DecodeTable(), MimeDecodeTable);
    EXPECT_EQ(decoder.FillChar(), '=');
}

TEST_P(MimeRoundTrip, RandomBytesOfEveryShortLengthAndSomeLongOnes) {
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(20261212);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    // Beyond every length from 0 to 300, lengths around 4096, just above 64 KiB and at 1 MiB are
    // added.
    lengths.insert(lengths.end(), {4095, 4096, 65537, 1 << 20});
    for (std::size_t n : lengths) {
        std::string text(n, '\0');
        for (char& c : text)
            c = static_cast<char>(random());
        const std::string encoded = encoder.EncodeText(text);
        // The encoded size is whole groups of four, padding included: n = 4 gives (4 + 2) / 3 * 4
        // = 8, and n = 0 gives 0.
        ASSERT_EQ(encoded.size(), (n + 2) / 3 * 4);
        ASSERT_EQ(decoder.DecodeText(encoded), text) << "length " << n;
    }
    EXPECT_EQ(decoder.DecodeText(encoder.EncodeText(AllByteValues())), AllByteValues());
}

TEST_P(MimeRoundTrip, EveryCorruptedCharacterIsRejected) {
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    // 96 bytes are 32 full groups, 128 characters with no pad, so every position holds a data
    // character and a '!' at any of them must raise.
    const std::string encoded = encoder.EncodeText(AllByteValues().substr(0, 96));
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        std::string broken = encoded;
        broken[at] = '!';
        EXPECT_THROW(decoder.DecodeText(broken), EIdException) << "position " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, MimeEncode, EveryKernelFamily(), KernelFamilyTestName);
INSTANTIATE_TEST_SUITE_P(EveryKernel, MimeDecode, EveryKernelFamily(), KernelFamilyTestName);
INSTANTIATE_TEST_SUITE_P(EveryKernel, MimeRoundTrip, EveryKernelFamily(), KernelFamilyTestName);

} // namespace
