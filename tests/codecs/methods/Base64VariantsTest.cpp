// SPDX-License-Identifier: MIT
// The Base64 variants of method 1 and the coders under them: the URL-safe alphabet, padding left
// out or optional, lines of a given width.
#include "codecs/methods/Base64Variants.h"
#include "EveryKernel.h"
#include "codecs/methods/IdCoderBase64.h"
#include "codecs/methods/IdCoderMIME.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Holds nothing of its own; the instantiation below runs each of these tests once for every value
// of EveryKernelFamily(), named by KernelFamilyTestName.
class Base64Coders : public ThroughEveryKernel {};

// One input with its expected text in the MIME alphabet and in the URL alphabet, both padded; the
// unpadded forms are derived with WithoutPads.
struct Vector {
    const char* bytes;
    const char* mime;
    const char* url;
};

// RFC 4648 section 10, and groups whose values 62 and 63 tell the alphabets apart.
const Vector kVectors[] = {
    {"", "", ""},
    {"f", "Zg==", "Zg=="},
    {"fo", "Zm8=", "Zm8="},
    {"foo", "Zm9v", "Zm9v"},
    {"foob", "Zm9vYg==", "Zm9vYg=="},
    {"fooba", "Zm9vYmE=", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    {"\xfb\xef\xbe", "++++", "----"},
    {"\xff\xff\xff", "////", "____"},
    {"\xfb\xff", "+/8=", "-_8="},
    {"\xff", "/w==", "_w=="},
};

// Drops every "=", wherever it stands; on these texts "=" is only padding, so "Zg==" becomes "Zg".
std::string WithoutPads(std::string text) {
    std::erase(text, '=');
    return text;
}

// Made with no owner, so the unique_ptr deletes the coder when the caller is done with it.
std::unique_ptr<TIdEncoder> Encoder(TBase64Variant variant) {
    return std::unique_ptr<TIdEncoder>(NewBase64Encoder(variant, nullptr));
}

std::unique_ptr<TIdDecoder> Decoder(TBase64Variant variant) {
    return std::unique_ptr<TIdDecoder>(NewBase64Decoder(variant, nullptr));
}

TEST_P(Base64Coders, Rfc4648VectorsInBothAlphabetsWithAndWithoutPadding) {
    TIdEncoderBase64 mime(nullptr, {});
    TIdEncoderBase64 mimeUnpadded(nullptr, {.padding = false});
    TIdDecoderBase64 mimeUnpaddedDecoder(nullptr, {.padOptional = true});
    for (const Vector& v : kVectors) {
        EXPECT_EQ(mime.EncodeText(v.bytes), v.mime);
        EXPECT_EQ(Encoder(TBase64Variant::Mime)->EncodeText(v.bytes), v.mime);
        EXPECT_EQ(mimeUnpadded.EncodeText(v.bytes), WithoutPads(v.mime));
        EXPECT_EQ(Encoder(TBase64Variant::UrlPadded)->EncodeText(v.bytes), v.url);
        EXPECT_EQ(Encoder(TBase64Variant::Url)->EncodeText(v.bytes), WithoutPads(v.url));
        EXPECT_EQ(Decoder(TBase64Variant::Mime)->DecodeText(v.mime), v.bytes);
        EXPECT_EQ(mimeUnpaddedDecoder.DecodeText(WithoutPads(v.mime)), v.bytes);
        // Both URL variants must take the padded and the unpadded text alike.
        for (const auto variant : {TBase64Variant::Url, TBase64Variant::UrlPadded}) {
            EXPECT_EQ(Decoder(variant)->DecodeText(v.url), v.bytes) << v.url;
            EXPECT_EQ(Decoder(variant)->DecodeText(WithoutPads(v.url)), v.bytes) << v.url;
        }
    }
}

TEST_P(Base64Coders, WebTokenWithDashAndUnderscoreDecodes) {
    // The text is 23 characters, no pads, with "_" in it: five full groups give 15 bytes and the
    // last three characters give 2 more, the 17 bytes of the expected UTF-8 string.
    for (const auto variant : {TBase64Variant::Url, TBase64Variant::UrlPadded})
        EXPECT_EQ(Decoder(variant)->DecodeText("eyJxIjoi0ZHQu9C60Lg_In0"), "{\"q\":\"ёлки?\"}");
}

// What each variant must give, built from the described coder's one-line text.
std::string Expected(TBase64Variant variant, const std::string& oneLine) {
    // Starts from the MIME encoder's output on one line, swaps "+" and "/" for "-" and "_" under
    // either URL variant, and strips pads only for Url.
    std::string text = oneLine;
    if (variant == TBase64Variant::Url || variant == TBase64Variant::UrlPadded)
        for (char& c : text)
            c = c == '+' ? '-' : c == '/' ? '_' : c;
    if (variant == TBase64Variant::Url)
        text = WithoutPads(text);
    // Only Mime76 and Pem wrap; CRLF goes between lines, none after the last, so 136 characters at
    // width 64 become 64, 64 and 8.
    const std::size_t width = variant == TBase64Variant::Mime76 ? 76 : variant == TBase64Variant::Pem ? 64 : 0;
    if (width == 0)
        return text;
    std::string lines;
    for (std::size_t at = 0; at < text.size(); at += width)
        lines += (at > 0 ? "\r\n" : "") + text.substr(at, width);
    return lines;
}

// ReadDirect always gives nullptr here, so EncodeToStream is tested with a source that offers no
// direct pointer into its bytes.
class NoDirectReading : public TStringStream {
public:
    using TStringStream::TStringStream;
    const unsigned char* ReadDirect(std::int64_t) override { return nullptr; }
};

TEST_P(Base64Coders, EveryLengthThroughEveryVariant) {
    std::mt19937 random(30);
    std::vector<std::string> texts;
    // Every length up to 200 covers each remainder modulo 3 and every place where a line ends.
    for (std::size_t n = 0; n <= 200; ++n)
        texts.emplace_back(n, '\0');
    // Past the encoders' inner blocks, so that lines run on across them.
    for (const std::size_t n : {3071, 3072, 3073, 9000, 20000})
        texts.emplace_back(n, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be reproduced.
    for (std::string& text : texts)
        for (char& c : text)
            c = static_cast<char>(random());
    // The described MIME encoder is the reference that every variant's expected text is built
    // from.
    TIdEncoderMIME described(nullptr);
    for (const TBase64VariantInfo& info : Base64Variants()) {
        const auto encoder = Encoder(info.variant);
        const auto decoder = Decoder(info.variant);
        for (const std::string& text : texts) {
            const std::string expected = Expected(info.variant, described.EncodeText(text));
            ASSERT_EQ(encoder->EncodeText(text), expected) << info.name << ", " << text.size() << " bytes";
            NoDirectReading source(text);
            TStringStream streamed;
            // The stream path must give exactly what EncodeText gives.
            encoder->EncodeToStream(source, kAllBytes, streamed);
            ASSERT_EQ(streamed.DataString(), expected) << info.name << ", " << text.size() << " bytes";
            // Decoding must get back the bytes from the wrapped and the unpadded texts too.
            ASSERT_EQ(decoder->DecodeText(expected), text) << info.name << ", " << text.size() << " bytes";
        }
    }
}

TEST_P(Base64Coders, LinesOfAnyWidthAndBreak) {
    const std::string text(100, 'x');
    const std::string oneLine = TIdEncoderMIME(nullptr).EncodeText(text); // 136 characters
    // 135 splits the 136 characters as 135 and 1, 136 and 137 leave one line with no break, and 1
    // gives 136 lines.
    for (const std::size_t width : {1u, 3u, 5u, 75u, 76u, 135u, 136u, 137u})
        for (const std::string lineBreak : {"\r\n", "\n"}) {
            std::string expected;
            for (std::size_t at = 0; at < oneLine.size(); at += width)
                expected += (at > 0 ? lineBreak : "") + oneLine.substr(at, width);
            TIdEncoderBase64 encoder(nullptr, {.lineChars = width, .lineBreak = lineBreak});
            EXPECT_EQ(encoder.EncodeText(text), expected) << width;
            // The predicted length must match the text: at width 75 with CRLF, 136 characters in
            // two lines give 138.
            EXPECT_EQ(encoder.TextLength(text.size()), expected.size()) << width;
        }
}

// Offset and length are the place of the failing span, counted in the raw text.
struct InvalidCase {
    TBase64Variant variant;
    const char* text;
    const char* message;
    std::int64_t offset;
    std::int64_t length;
};

constexpr const char* kInvalid = "Invalid character in DecodeToStream.";
constexpr const char* kUneven = "Uneven size in DecodeToStream.";

TEST_P(Base64Coders, InvalidTextsFailWithTheirPlace) {
    // "YWJjZ" fails at 4 because one leftover character holds only 6 bits; in "YWJj\r\nZ\r\n" the
    // offset 6 counts the CRLF before the "Z"; under MIME the unpadded pair "ZA" is uneven, offset
    // 4, length 2.
    const InvalidCase cases[] = {
        {TBase64Variant::Url, "YW+j", kInvalid, 2, 1},         // "+" under URL
        {TBase64Variant::UrlPadded, "YWJj/w", kInvalid, 4, 1}, // "/" under URL
        {TBase64Variant::Mime, "YW-j", kInvalid, 2, 1},        // "-" under MIME
        {TBase64Variant::Mime76, "_w==", kInvalid, 0, 1},      // "_" under MIME
        {TBase64Variant::Url, "YWJjZ", kUneven, 4, 1},         // a single leftover character
        {TBase64Variant::UrlPadded, "YWJj\r\nZ\r\n", kUneven, 6, 1},
        {TBase64Variant::Url, "Z", kUneven, 0, 1},
        {TBase64Variant::Mime, "YWJjZA", kUneven, 4, 2}, // MIME keeps its padding
        {TBase64Variant::Url, "Y=Jj", kInvalid, 1, 1},   // a pad inside the text
        {TBase64Variant::Url, "YWJj=AAA", kInvalid, 4, 1},
        {TBase64Variant::Pem, "Y=Jj", kInvalid, 1, 1},
        {TBase64Variant::Url, "YW!", kInvalid, 2, 1}, // in a last group that its pads complete
    };
    for (const InvalidCase& c : cases) {
        try {
            Decoder(c.variant)->DecodeText(c.text);
            // Reached only when decoding threw nothing, which fails the case.
            ADD_FAILURE() << c.text << " decoded";
        } catch (const EIdException& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
            EXPECT_EQ(e.Offset(), c.offset) << c.text;
            EXPECT_EQ(e.Length(), c.length) << c.text;
        }
    }
}

TEST_P(Base64Coders, UrlDecodingTakesPaddingOrNoneAndSkipsBlanks) {
    const auto decoder = Decoder(TBase64Variant::Url);
    // Url takes no pads, two pads, one pad, CRLF inside and spaces around the groups.
    for (const char* text : {"YWJjZA", "YWJjZA==", "YWJjZA=", "YW\r\nJj\r\nZA", " YWJj ZA \n"})
        EXPECT_EQ(decoder->DecodeText(text), "abcd") << text;
    EXPECT_EQ(decoder->DecodeText("YWI"), "ab");
    // Decoding goes on after a padded group: "YQ==" and "YQ" each give "a".
    EXPECT_EQ(decoder->DecodeText("YQ==YQ"), "aa");
}

TEST_P(Base64Coders, IgnoringGarbagePassesOverForeignCharacters) {
    TIdDecoderBase64 strict(nullptr, {.alphabet = TBase64Alphabet::Url, .padOptional = true});
    TIdDecoderBase64 lenient(nullptr, {.alphabet = TBase64Alphabet::Url, .padOptional = true, .ignoreGarbage = true});
    // With garbage ignored, "+", ".", the two bytes 0xD0 0x90 and the line break are skipped,
    // leaving "YWJjZA", that is "abcd".
    const std::string text = "YW+Jj.Z\xd0\x90"
                             "A\r\n";
    EXPECT_EQ(lenient.DecodeText(text), "abcd");
    EXPECT_THROW(strict.DecodeText(text), EIdException);
    TIdDecoderBase64 mime(nullptr, {.ignoreGarbage = true});
    // The MIME decoder likewise skips "-", "_" and "*" here, leaving "YWJj".
    EXPECT_EQ(mime.DecodeText("YW-J_j*"), "abc");
    // What is left still follows the rules, in its places.
    try {
        lenient.DecodeText("!!YWJj!Z!");
        ADD_FAILURE() << "decoded";
    } catch (const EIdException& e) {
        EXPECT_EQ(e.Message(), kUneven);
        // Offset 7 is where "Z" stands in the text as given, counting the skipped "!" before it.
        EXPECT_EQ(e.Offset(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, Base64Coders, EveryKernelFamily(), KernelFamilyTestName);

TEST(Base64VariantList, NamesAndCaptionsInTheDialogsOrder) {
    const std::vector<std::pair<std::string_view, std::string_view>> expected = {
        {"mime", "MIME (+/), одной строкой"}, {"mime76", "MIME (+/), строки по 76"}, {"pem", "PEM (+/), строки по 64"},
        {"url", "URL (-_), без «=»"},         {"url-padded", "URL (-_), с «=»"},
    };
    ASSERT_EQ(Base64Variants().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TBase64VariantInfo& info = Base64Variants()[i];
        EXPECT_EQ(info.name, expected[i].first);
        EXPECT_EQ(info.caption, expected[i].second);
        // Lookup by name and by variant must give back the very entry in the list, not a copy.
        EXPECT_EQ(FindBase64Variant(info.name), &info);
        EXPECT_EQ(&Base64VariantInfo(info.variant), &info);
    }
    // Names match case by case, so "URL" is not found, nor is an empty name.
    EXPECT_EQ(FindBase64Variant("URL"), nullptr);
    EXPECT_EQ(FindBase64Variant(""), nullptr);
}

TEST(Base64VariantList, OwnerKeepsTheCoders) {
    TComponent owner(nullptr);
    NewBase64Encoder(TBase64Variant::Pem, &owner);
    NewBase64Decoder(TBase64Variant::Url, &owner);
    // Each coder made with an owner is added to it as a component.
    EXPECT_EQ(owner.ComponentCount(), 2);
    // The MIME variants decode with the described decoder itself.
    const auto decoder = Decoder(TBase64Variant::Mime76);
    // Mime76 decodes with the described decoder class itself, not a separate variant class.
    EXPECT_NE(dynamic_cast<TIdDecoderMIME*>(decoder.get()), nullptr);
}

} // namespace
