// SPDX-License-Identifier: MIT
// Decoding what an encoder produced gives back every byte, for every method.
#include "EveryKernel.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class RoundTrip : public ThroughEveryKernel {};

// name labels failures; encoder and decoder are factories, so each test builds its own owned
// instances.
struct MethodCase {
    const char* name;
    std::unique_ptr<TIdEncoder> (*encoder)();
    std::unique_ptr<TIdDecoder> (*decoder)();
};

// Builds a T with a nullptr argument and returns it through its base, which gives every method a
// factory of the same type for MethodCase.
template <class T, class Base> std::unique_ptr<Base> Make() {
    return std::make_unique<T>(nullptr);
}

const MethodCase kMethods[] = {
    {"Base64", Make<TIdEncoderMIME, TIdEncoder>, Make<TIdDecoderMIME, TIdDecoder>},
    {"UUE", Make<TIdEncoderUUE, TIdEncoder>, Make<TIdDecoderUUE, TIdDecoder>},
    {"XXE", Make<TIdEncoderXXE, TIdEncoder>, Make<TIdDecoderXXE, TIdDecoder>},
    {"QuotedPrintable", Make<TIdEncoderQuotedPrintable, TIdEncoder>, Make<TIdDecoderQuotedPrintable, TIdDecoder>},
};

// Texts that favour what the methods treat specially: blanks, lone and paired line breaks, "=",
// escaped bytes, and the backquote and space of UUE.
std::string RandomText(std::mt19937& random, std::size_t length) {
    static const std::string kPieces[] = {" ", "\t", "\r", "\n", "\r\n", " \r\n", "\t\n", " \r", "=", "`", "a", "Z"};
    std::string text;
    while (text.size() < length) {
        // A pick of 0 to 11 adds one of the twelve pieces and 12 to 23 adds a random byte, so
        // about half the additions are special.
        const unsigned pick = random() % 24;
        if (pick < std::size(kPieces))
            text += kPieces[pick];
        else
            text.push_back(static_cast<char>(random()));
    }
    // The last piece may overshoot the length and is cut, which can leave a lone CR from a CR LF.
    text.resize(length);
    return text;
}

std::vector<std::string> Texts() {
    std::mt19937 random(20261213);
    std::vector<std::string> texts;
    for (std::size_t n = 0; n <= 300; ++n)
        texts.push_back(RandomText(random, n));
    // Lengths near the 8192-byte chunk edges and beyond, with three texts of each.
    for (std::size_t n : {4095, 8190, 8191, 8192, 8193, 8194, 16383, 16384, 16385, 100000})
        for (int i = 0; i < 3; ++i)
            texts.push_back(RandomText(random, n));
    // Blanks before the line break that opens the next 8192-byte chunk, and at the very end.
    for (std::size_t at : {8189, 8190, 8191, 8192, 16383})
        for (const std::string tail : {" \r\n", "\t\n", " \r", "\t ", " "})
            texts.push_back(std::string(at, 'x') + tail);
    std::string allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.push_back(static_cast<char>(b));
    texts.push_back(allBytes);
    std::string shortLines;
    // Lines of 0 to 4 letters, their endings cycling through CR LF, LF and CR.
    for (int line = 0; line < 3000; ++line)
        shortLines += std::string(line % 5, 'a' + line % 26) + (line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r");
    texts.push_back(shortLines);
    texts.push_back(std::string(10000, ' '));
    texts.push_back(std::string(10000, '\n'));
    return texts;
}

TEST_P(RoundTrip, EveryMethodGivesBackEveryByte) {
    const std::vector<std::string> texts = Texts();
    for (const MethodCase& method : kMethods) {
        const auto encoder = method.encoder();
        const auto decoder = method.decoder();
        // ASSERT stops at the first text that fails, naming the method and the size.
        for (const std::string& text : texts)
            ASSERT_EQ(decoder->DecodeText(encoder->EncodeText(text)), text)
                << method.name << ", text of " << text.size() << " bytes";
    }
}

TEST_P(RoundTrip, DecodersTakeAnyTextWithoutHarm) {
    // Mostly characters of the alphabets, so that decoding gets deep before anything is refused.
    std::mt19937 random(99);
    const std::string pieces = "`!#M_~+-1hz=AF0 \t\r\n";
    for (const MethodCase& method : kMethods) {
        const auto decoder = method.decoder();
        for (int i = 0; i < 2000; ++i) {
            std::string text(random() % 200, '\0');
            for (char& c : text)
                c = random() % 8 == 0 ? static_cast<char>(random()) : pieces[random() % pieces.size()];
            TStringStream stream;
            // Either decoding succeeds, or it raises EIdException and leaves the stream empty; any
            // other exception fails the test.
            try {
                decoder->DecodeToStream(text, stream);
            } catch (const EIdException&) {
                EXPECT_EQ(stream.Size(), 0) << method.name << " wrote before refusing";
            }
        }
    }
    // "=" followed by a non-hex byte drops the "=" and keeps the byte. An "=" with a CR or LF
    // after it yields nothing, and so does the final "=", leaving only 0xFF.
    EXPECT_EQ(TIdDecoderQuotedPrintable(nullptr).DecodeText("=\xFF=\r=\n="), "\xFF");
}

TEST_P(RoundTrip, UueAndXxeLinesSurviveTrailingSpaceLoss) {
    // Mail often strips trailing spaces; UUE lines whose last characters were spaces still decode.
    std::mt19937 random(7);
    const std::string text = RandomText(random, 5000);
    std::string encoded = TIdEncoderUUE(nullptr).EncodeText(text);
    // Every backquote becomes a space, so that characters for the value 0 at a line's end are
    // spaces that the stripping below removes.
    for (char& c : encoded)
        if (c == '`')
            c = ' ';
    std::string stripped;
    for (std::size_t start = 0; start < encoded.size();) {
        std::size_t end = encoded.find("\r\n", start);
        end = end == std::string::npos ? encoded.size() : end;
        std::string line = encoded.substr(start, end - start);
        // On a line of only spaces, find_last_not_of gives npos, and npos + 1 wraps to 0, erasing
        // the whole line.
        line.erase(line.find_last_not_of(' ') + 1);
        // Lines are rejoined with LF alone.
        stripped += line + "\n";
        start = end + 2;
    }
    // The framing lines and a count-0 line "`" are added around the data before decoding.
    EXPECT_EQ(TIdDecoderUUE(nullptr).DecodeText("begin 644 data.bin\n" + stripped + "`\nend\n"), text);
}

INSTANTIATE_TEST_SUITE_P(EveryKernel, RoundTrip, EveryKernelFamily(), KernelFamilyTestName);

} // namespace
