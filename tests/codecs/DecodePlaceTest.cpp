// SPDX-License-Identifier: MIT
// Where each decoder's failure is placed: the byte offset in its text and the length of what is
// wrong there, through every kernel this processor can run, with the bad part alone and behind
// long valid texts that the kernels take in bulk.
#include "codecs/kernels/ThreeToFourKernels.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string kUneven = "Uneven size in DecodeToStream.";
const std::string kInvalid = "Invalid character in DecodeToStream.";

struct TPlaceCase {
    std::string text;
    std::string message;
    std::int64_t offset;
    std::int64_t length;
};

// A text the bad part follows: decoded well on its own, and joined to the bad part in a way that
// keeps the text's groups or lines as they were.
struct TPrefix {
    const char* name;
    std::string text;
};

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Runs text through decoder and checks that it fails as expected, under every supported kernel.
void ExpectPlace(TIdDecoder& decoder, const TPrefix& prefix, const TPlaceCase& c) {
    const std::string text = prefix.text + c.text;
    for (const ThreeToFourKernels::TKernel* kernel : ThreeToFourKernels::SupportedKernels()) {
        ThreeToFourKernels::TKernelOverride use(*kernel);
        SCOPED_TRACE("kernel " + std::string(kernel->name) + ", " + prefix.name + ", text \"" + c.text + "\"");
        try {
            decoder.DecodeText(text);
            ADD_FAILURE() << "decoded without an error";
        } catch (const EIdException& e) {
            EXPECT_EQ(e.Message(), c.message);
            ASSERT_TRUE(e.HasPlace());
            EXPECT_EQ(e.Offset(), static_cast<std::int64_t>(prefix.text.size()) + c.offset);
            EXPECT_EQ(e.Length(), c.length);
        }
    }
}

TEST(DecodePlace, Base64PlacesTheInvalidCharacterOrTheIncompleteGroupAtTheEnd) {
    const std::vector<TPlaceCase> cases = {
        {"YQ", kUneven, 0, 2},
        {"YWJjYQ", kUneven, 4, 2},
        {"YWJjY", kUneven, 4, 1},
        {"YWJj Y Q\r\n", kUneven, 5, 3},  // from its first character to its last, blanks between
        {"YQ==YQ\r\n", kUneven, 4, 2},    // the group left over, not the one before it
        {"YWJj!!!!YQ", kUneven, 8, 2},    // the count decides first, wherever the stray is
        {"YWJj!!!!", kInvalid, 4, 1},     // the first of the group's invalid characters
        {"YW!j", kInvalid, 2, 1},         // the third reaches a byte
        {"QQ!=", kInvalid, 2, 1},         // so it does before one pad
        {"====", kInvalid, 0, 1},         // a pad's value would reach the first byte
        {"Q=QQ", kInvalid, 1, 1},         // and the second
        {"YW\x80=", kInvalid, 2, 1},      // codes 128 to 255 are outside the alphabet
        {"YWJj\r\nY!Jj", kInvalid, 7, 1}, // blanks before it count in the offset
        {"Y W J !", kInvalid, 6, 1},      // and within its group
    };
    const std::string encoded = TIdEncoderMIME(nullptr).EncodeText(RandomBytes(3000, 1));
    const std::vector<TPrefix> prefixes = {
        {"alone", ""},
        {"behind 148 characters", encoded.substr(0, 148)},
        {"behind 4000 characters", encoded},
    };
    TIdDecoderMIME decoder(nullptr);
    for (const TPrefix& prefix : prefixes)
        for (const TPlaceCase& c : cases)
            ExpectPlace(decoder, prefix, c);
}

// The engine without blank skipping takes the text's length for the count: what is left over
// past the last group of four is the incomplete one.
TEST(DecodePlace, TheEngineWithoutBlanksPlacesTheCharactersPastTheLastGroup) {
    class TPlainDecoder : public TIdDecoder4to3 {
    public:
        TPlainDecoder() : TIdDecoder4to3(nullptr, MimeDecodeTable, '=') {}
    } decoder;
    const std::vector<TPlaceCase> cases = {
        {"YWJjYQ", kUneven, 4, 2},
        {"YW Jj", kUneven, 4, 1},
        {"YW J", kInvalid, 2, 1}, // a blank is an ordinary character here
    };
    for (const TPlaceCase& c : cases)
        ExpectPlace(decoder, {"alone", ""}, c);
}

// UUE and XXE place a length character outside the alphabet on itself, and a data character on
// itself wherever its line stands: behind a long text decoded in several chunks, and behind lines
// shorter than their counts, whose groups no longer fit into the text's own buffer.
std::vector<TPrefix> LinePrefixes(TIdEncoder& encoder) {
    return {
        {"alone", ""},
        {"behind 100000 bytes of lines", encoder.EncodeText(RandomBytes(100000, 2)) + "\r\n"},
        {"behind short lines", Repeat("M\r\n", 1500)}, // each counts 45 bytes and has none
    };
}

TEST(DecodePlace, UuePlacesTheLengthCharacterOrTheDataCharacter) {
    const std::vector<TPlaceCase> cases = {
        {"a86)C", kInvalid, 0, 1},                      // a length character past "_"
        {"\xFF", kInvalid, 0, 1},                       // and one above 127
        {"#86)C\r\n#86)c", kInvalid, 11, 1},            // CR LF
        {"#86)C\n#8~)C", kInvalid, 8, 1},               // LF
        {"#86)C\r#86)c", kInvalid, 10, 1},              // a lone CR
        {"begin 644 a\n#86)c\nend\n", kInvalid, 16, 1}, // behind a framing line
        {"  \t\r\n#86)c", kInvalid, 9, 1},              // behind a blank line
        {"&86)C8a1E", kInvalid, 6, 1},                  // in the second group
        {"#8~)C\r\na86)C", kInvalid, 2, 1},             // the first failure in the text comes first
        {"a86)C\r\n#8~)C", kInvalid, 0, 1},
    };
    TIdEncoderUUE encoder(nullptr);
    TIdDecoderUUE decoder(nullptr);
    for (const TPrefix& prefix : LinePrefixes(encoder))
        for (const TPlaceCase& c : cases)
            ExpectPlace(decoder, prefix, c);
}

TEST(DecodePlace, XxePlacesTheLengthCharacterOrTheDataCharacter) {
    const std::vector<TPlaceCase> cases = {
        {"1MK7X\n1MK 7", kInvalid, 9, 1}, // a space is outside XXE's alphabet
        {" MK7", kInvalid, 0, 1},         // also as the length character
        {"\xFF", kInvalid, 0, 1},
        {"1MK7X\r\n1M!7", kInvalid, 9, 1},
    };
    TIdEncoderXXE encoder(nullptr);
    TIdDecoderXXE decoder(nullptr);
    for (const TPrefix& prefix : LinePrefixes(encoder))
        for (const TPlaceCase& c : cases)
            ExpectPlace(decoder, prefix, c);
}

TEST(DecodePlace, EncodersErrorsHaveNoPlace) {
    TIdEncoderMIME encoder(nullptr);
    TStringStream source("abcd"), dest;
    try {
        encoder.EncodeToStream(source, 2, dest);
        FAIL() << "encoded an uneven count";
    } catch (const EIdException& e) {
        EXPECT_EQ(e.Message(), "Uneven size in Encode.");
        EXPECT_FALSE(e.HasPlace());
        EXPECT_EQ(e.Offset(), -1);
    }
}

} // namespace
