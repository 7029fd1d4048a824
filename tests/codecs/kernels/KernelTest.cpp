// SPDX-License-Identifier: MIT
// Every fast path of the three-to-four engine against plain reference code and against the scalar
// path, for the Base64 alphabet and for others (UUE's and XXE's shapes, and one that fits no
// kernel's shortcuts).
#include "codecs/kernels/ThreeToFourKernels.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using ThreeToFourKernels::TKernel;
using ThreeToFourKernels::TKernelOverride;

struct TAlphabet {
    const char* name;
    std::string chars;
    char encoderFill;
    char decoderFill;
};

std::string UueLike() {
    std::string chars(1, '`');
    for (char c = '!'; c <= '_'; ++c)
        chars.push_back(c);
    return chars;
}

// Base64's alphabet with the characters of values a and b swapped.
std::string MimeSwapped(std::size_t a, std::size_t b) {
    std::string chars(MimeAlphabet);
    std::swap(chars[a], chars[b]);
    return chars;
}

std::string Scrambled() { // no shift per nibble fits this one
    std::string chars(MimeAlphabet);
    std::mt19937 random(7);
    std::shuffle(chars.begin(), chars.end(), random);
    return chars;
}

const std::vector<TAlphabet>& Alphabets() {
    static const std::vector<TAlphabet> alphabets = {
        {"mime", std::string(MimeAlphabet), '=', '='},
        {"uue", UueLike(), '`', '~'},
        {"xxe", "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", '+', '~'},
        {"scrambled", Scrambled(), '=', '='},
        {"mimePadInAlphabet", std::string(MimeAlphabet), 'Q', 'Q'},
        {"url", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", '=', '='},
        // Base64's runs of letters broken at their ends, where the encoders' shortcut for them
        // must notice.
        {"mimeSwapped25and26", MimeSwapped(25, 26), '=', '='},
        {"mimeSwapped51and52", MimeSwapped(51, 52), '=', '='},
        {"mimeSwapped0and63", MimeSwapped(0, 63), '=', '='},
    };
    return alphabets;
}

class TEncoder : public TIdEncoder3to4 {
public:
    TEncoder(const TAlphabet& a) : TIdEncoder3to4(nullptr, a.chars, a.encoderFill) {}
};

class TDecoder : public TIdDecoder4to3 {
public:
    TDecoder(const TAlphabet& a) : TIdDecoder4to3(nullptr, MakeDecodeTable(a.chars), a.decoderFill) {}
};

std::string RandomBytes(std::mt19937& random, std::size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Plain reference: whole groups only, straight from the definition.
std::string ReferenceEncode(const std::string& bytes, const std::string& alphabet) {
    std::string chars;
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const auto b = [&](std::size_t k) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k]));
        };
        const std::uint32_t v = b(0) << 16 | b(1) << 8 | b(2);
        for (int shift = 18; shift >= 0; shift -= 6)
            chars.push_back(alphabet[(v >> shift) & 63]);
    }
    return chars;
}

std::string KernelName(const testing::TestParamInfo<const TKernel*>& info) {
    return std::string(info.param->name);
}

class KernelTest : public testing::TestWithParam<const TKernel*> {
protected:
    const TKernel& Kernel() const { return *GetParam(); }
    bool IsScalar() const { return &Kernel() == &ThreeToFourKernels::ScalarKernel(); }
};

INSTANTIATE_TEST_SUITE_P(Supported, KernelTest,
                         testing::ValuesIn(ThreeToFourKernels::SupportedKernels().begin(),
                                           ThreeToFourKernels::SupportedKernels().end()),
                         KernelName);

constexpr std::size_t kMaxLength = 300;
constexpr std::size_t kOffsets = 64;
constexpr char kGuard = '\x5A';

TEST_P(KernelTest, EncodesWholeGroupsAtEveryOffsetAndLength) {
    std::mt19937 random(1);
    for (const TAlphabet& alphabet : Alphabets()) {
        SCOPED_TRACE(alphabet.name);
        const std::string data = RandomBytes(random, kMaxLength + kOffsets);
        std::vector<char> out(kMaxLength / 3 * 4 + 64);
        for (std::size_t offset = 0; offset < kOffsets; ++offset) {
            for (std::size_t length = 0; length <= kMaxLength; ++length) {
                std::fill(out.begin(), out.end(), kGuard);
                const auto* in = reinterpret_cast<const unsigned char*>(data.data()) + offset;
                const std::size_t consumed = Kernel().encode(in, length, out.data(), alphabet.chars.data());
                ASSERT_EQ(consumed % 3, 0u);
                ASSERT_LE(consumed, length);
                if (!IsScalar()) {
                    ASSERT_GE(consumed + 96, length) << "the kernel must do the bulk of the work";
                }
                const std::size_t written = consumed / 3 * 4;
                ASSERT_EQ(std::string(out.data(), written),
                          ReferenceEncode(data.substr(offset, consumed), alphabet.chars))
                    << "offset " << offset << " length " << length;
                ASSERT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(), [](char c) {
                    return c == kGuard;
                })) << "wrote past its groups";
            }
        }
    }
}

// chars in lines of width characters joined by lineBreak, going on from a line that holds column
// characters: a break before each character that starts a line. Leaves column at the last line's.
std::string ReferenceLines(const std::string& chars, std::size_t width, const std::string& lineBreak,
                           std::size_t& column) {
    std::string lines;
    for (const char c : chars) {
        if (column == width) {
            lines += lineBreak;
            column = 0;
        }
        lines += c;
        ++column;
    }
    return lines;
}

TEST_P(KernelTest, EncodesInLinesOfEveryShapeItTakes) {
    std::mt19937 random(8);
    const std::string data = RandomBytes(random, kMaxLength + 8);
    std::vector<char> out(kMaxLength * 2 + 64);
    for (const TAlphabet& alphabet : {Alphabets()[0], Alphabets()[3]})
        for (const std::size_t width : {16u, 20u, 32u, 36u, 60u, 64u, 68u, 76u, 128u, 132u})
            for (const std::string lineBreak : {"\r\n", "\n"})
                for (const std::size_t startColumn : {std::size_t{0}, std::size_t{4}, width - 4, width})
                    for (std::size_t offset = 0; offset < 8; offset += 3)
                        for (std::size_t length = 0; length <= kMaxLength; ++length) {
                            std::fill(out.begin(), out.end(), kGuard);
                            const auto* in = reinterpret_cast<const unsigned char*>(data.data()) + offset;
                            const auto [read, written, column] = Kernel().encodeLines(
                                in, length, out.data(), alphabet.chars.data(), {width, lineBreak}, startColumn);
                            ASSERT_EQ(read % 3, 0u);
                            ASSERT_LE(read, length);
                            if (!IsScalar() && width >= 64) {
                                ASSERT_GE(read + 96, length) << "the kernel must do the bulk of the work";
                            }
                            std::size_t expectedColumn = startColumn;
                            const std::string expected =
                                ReferenceLines(ReferenceEncode(data.substr(offset, read), alphabet.chars), width,
                                               lineBreak, expectedColumn);
                            ASSERT_EQ(std::string(out.data(), written), expected)
                                << alphabet.name << " width " << width << " column " << startColumn << " offset "
                                << offset << " length " << length;
                            ASSERT_EQ(column, expectedColumn);
                            ASSERT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(written), out.end(),
                                                    [](char c) { return c == kGuard; }))
                                << "wrote past its lines";
                        }
}

TEST_P(KernelTest, LeavesLinesItDoesNotTakeToTheScalarCode) {
    const std::string data(300, 'x');
    std::vector<char> out(600, kGuard);
    struct Shape {
        std::size_t width;
        const char* lineBreak;
        std::size_t column;
    };
    const Shape shapes[] = {
        {75, "\r\n", 0}, // groups cut by the breaks
        {8, "\n", 0},    // narrower than any step
        {76, "\r\n", 2}, // a column inside a group
        {76, "<br>", 0}, // a break of more than two characters
        {0, "\n", 0},    // one line
    };
    for (const Shape& shape : shapes) {
        const auto [read, written, column] =
            Kernel().encodeLines(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(),
                                 Alphabets()[0].chars.data(), {shape.width, shape.lineBreak}, shape.column);
        EXPECT_EQ(read, 0u) << shape.width;
        EXPECT_EQ(written, 0u) << shape.width;
        EXPECT_EQ(column, shape.column) << shape.width;
    }
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](char c) { return c == kGuard; }));
}

TEST_P(KernelTest, DecodesPlainBlocksAtEveryOffsetAndLength) {
    std::mt19937 random(2);
    for (const TAlphabet& alphabet : Alphabets()) {
        SCOPED_TRACE(alphabet.name);
        const auto lookups =
            ThreeToFourKernels::MakeDecodeLookups(MakeDecodeTable(alphabet.chars), alphabet.decoderFill);
        const bool kernelWorks = !IsScalar() && (lookups.shiftsFit || Kernel().name == "avx512vbmi");
        // Long enough for every offset and length, and free of the pad character, so all plain.
        const std::string bytes = RandomBytes(random, (kMaxLength + kOffsets) / 4 * 3);
        std::string text = ReferenceEncode(bytes, alphabet.chars);
        std::replace(text.begin(), text.end(), alphabet.decoderFill,
                     alphabet.chars[0] == alphabet.decoderFill ? alphabet.chars[1] : alphabet.chars[0]);
        std::vector<unsigned char> out(kMaxLength + 64);
        for (std::size_t offset = 0; offset < kOffsets; ++offset) {
            for (std::size_t length = 0; length <= kMaxLength; ++length) {
                std::fill(out.begin(), out.end(), static_cast<unsigned char>(kGuard));
                const auto [consumed, written] =
                    Kernel().decode(text.data() + offset, length, out.data(), lookups, false);
                ASSERT_EQ(consumed % 4, 0u);
                ASSERT_EQ(written, consumed / 4 * 3);
                ASSERT_LE(consumed, length);
                if (kernelWorks) {
                    ASSERT_GE(consumed + 128, length) << "the kernel must do the bulk of the work";
                }
                ASSERT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(consumed), out.end(),
                                        [](unsigned char c) { return c == static_cast<unsigned char>(kGuard); }))
                    << "wrote at or past the characters it consumed";
                // Decoding what it consumed and encoding it again gives the same characters.
                const std::string decoded(reinterpret_cast<const char*>(out.data()), consumed / 4 * 3);
                ASSERT_EQ(ReferenceEncode(decoded, alphabet.chars), text.substr(offset, consumed))
                    << "offset " << offset << " length " << length;
            }
        }
    }
}

// Up to the group of the character, and no further: the groups before it, in its block, too (the
// ends of the lines of mail text), when the block fits in the text.
TEST_P(KernelTest, StopsAtTheGroupOfAnyCharacterThatIsNotPlain) {
    const TAlphabet& mime = Alphabets()[0];
    const auto lookups = ThreeToFourKernels::MakeDecodeLookups(MimeDecodeTable, '=');
    std::mt19937 random(3);
    const std::string clean = ReferenceEncode(RandomBytes(random, kMaxLength / 4 * 3), mime.chars);
    const char intruders[] = {'=', '\r',   '\n', ' ', '\t', '\0', '!',    '\x80', '\xFF', '~',
                              '.', '\x7F', '@',  '[', '`',  '{',  '\xC1', '\xB0', '\xAB'};
    std::vector<unsigned char> out(kMaxLength + 64);
    for (std::size_t at = 0; at < clean.size(); ++at) {
        std::string text = clean;
        text[at] = intruders[at % std::size(intruders)];
        const std::size_t consumed = Kernel().decode(text.data(), text.size(), out.data(), lookups, false).read;
        ASSERT_LE(consumed, at) << "went past code " << int(static_cast<unsigned char>(text[at])) << " at " << at;
        if (!IsScalar() && at + 64 <= text.size()) {
            ASSERT_EQ(consumed, at / 4 * 4)
                << "stopped short of code " << int(static_cast<unsigned char>(text[at])) << " at " << at;
            const std::string decoded(reinterpret_cast<const char*>(out.data()), consumed / 4 * 3);
            ASSERT_EQ(ReferenceEncode(decoded, mime.chars), text.substr(0, consumed)) << "at " << at;
        }
    }
}

// Asked to skip blanks, a kernel passes over those that stand where a group starts (line breaks
// of every kind, runs of them, at every place in a block) and goes on; it stops at a blank inside
// a group, and at anything else that is not plain. Never writes at or past what it has read.
TEST_P(KernelTest, PassesOverBlanksBetweenGroupsWhenAsked) {
    const TAlphabet& mime = Alphabets()[0];
    const auto lookups = ThreeToFourKernels::MakeDecodeLookups(MimeDecodeTable, '=');
    std::mt19937 random(10);
    const std::string breaks[] = {"\r\n", "\n", " ", "\t", "\r\n\r\n", "  \t\r\n"};
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomBytes(random, 3 * (50 + random() % 300));
        const std::string clean = ReferenceEncode(bytes, mime.chars);
        // Lines of whole groups, as mail text has them, of a length this round picks.
        const std::size_t line = 4 * (1 + random() % 24);
        const std::string& lineBreak = breaks[random() % std::size(breaks)];
        std::string text;
        for (std::size_t at = 0; at < clean.size(); at += line)
            text += clean.substr(at, line) + lineBreak;
        // Sometimes a pad, or a blank inside a group, where the kernel must stop.
        std::size_t stop = text.size();
        if (round % 3 == 1) {
            stop = random() % text.size();
            const char intruder = round % 2 == 0 ? '=' : ' ';
            text.insert(stop, 1, intruder);
            const auto before = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(stop),
                                              [](char c) { return !IsSkippedBlank(c); });
            if (intruder == ' ' && before % 4 == 0)
                stop = text.size(); // where a group starts: a blank like the others
        }
        std::vector<unsigned char> out(text.size() + 64, static_cast<unsigned char>(kGuard));
        const auto [read, written] = Kernel().decode(text.data(), text.size(), out.data(), lookups, true);
        ASSERT_LE(read, stop);
        ASSERT_EQ(written % 3, 0u);
        std::string plain = text.substr(0, read);
        std::erase_if(plain, IsSkippedBlank);
        ASSERT_EQ(plain.size() / 4 * 3, written) << "round " << round;
        ASSERT_EQ(ReferenceEncode(std::string(reinterpret_cast<const char*>(out.data()), written), mime.chars), plain)
            << "round " << round;
        ASSERT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(read), out.end(),
                                [](unsigned char c) { return c == static_cast<unsigned char>(kGuard); }))
            << "wrote at or past what it read, round " << round;
        if (!IsScalar() && stop == text.size()) {
            ASSERT_GE(read + 128, text.size()) << "the kernel must do the bulk of the work, round " << round;
        }
        // Not asked, it stops at the first blank.
        ASSERT_LE(Kernel().decode(text.data(), text.size(), out.data(), lookups, false).read,
                  text.find_first_of(" \t\r\n"));
    }
}

// Mail lines (76 characters, then CR LF or LF) with anything at any place of a few of them, put
// in a character's stead or between two: the kernel takes the lines of that shape whole and stops
// no later than the character that needs the scalar rules, with every byte before it right.
TEST_P(KernelTest, TakesMailLinesUpToAnyOtherShape) {
    const TAlphabet& mime = Alphabets()[0];
    const auto lookups = ThreeToFourKernels::MakeDecodeLookups(MimeDecodeTable, '=');
    std::mt19937 random(12);
    const std::string clean = ReferenceEncode(RandomBytes(random, 57 * 8), mime.chars);
    const char intruders[] = {'=', '!', ' ', '\r', '\n', '\t', '\x80', 'A'};
    for (const auto& [lineBreak, leadingBreak] :
         {std::pair{"\r\n", false}, {"\n", false}, {"\r\n", true}, {"\n", true}}) {
        // Also with a break before the first line, where the kernel starts with little written.
        std::string lines = leadingBreak ? lineBreak : "";
        for (std::size_t at = 0; at < clean.size(); at += 76)
            lines += clean.substr(at, 76) + lineBreak;
        const std::size_t lineSize = 76 + std::string_view(lineBreak).size();
        for (std::size_t at = 2 * lineSize; at < 5 * lineSize; ++at) {
            for (const char intruder : intruders) {
                for (const bool inserted : {false, true}) {
                    std::string text = lines;
                    if (inserted)
                        text.insert(at, 1, intruder);
                    else
                        text[at] = intruder;
                    const auto before = std::count_if(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
                                                      [](char c) { return !IsSkippedBlank(c); });
                    // A blank where a group starts is passed over, a plain character decoded; the
                    // rest of the text is still whole groups when a character took the place of
                    // one of its own kind, or a blank came in between groups.
                    const bool blank = IsSkippedBlank(intruder);
                    const bool passable = intruder == 'A' || (blank && before % 4 == 0);
                    const bool wholeGroups =
                        inserted ? blank && before % 4 == 0 : blank == IsSkippedBlank(lines[at]) && passable;
                    std::vector<unsigned char> out(text.size() + 64, static_cast<unsigned char>(kGuard));
                    const auto [read, written] = Kernel().decode(text.data(), text.size(), out.data(), lookups, true);
                    const std::string where = "at " + std::to_string(at) + " code " + std::to_string(int(intruder)) +
                                              (inserted ? " inserted" : " in place");
                    if (!passable) {
                        ASSERT_LE(read, at) << where;
                    }
                    std::string plain = text.substr(0, read);
                    std::erase_if(plain, IsSkippedBlank);
                    ASSERT_EQ(plain.size() / 4 * 3, written) << where;
                    ASSERT_EQ(
                        ReferenceEncode(std::string(reinterpret_cast<const char*>(out.data()), written), mime.chars),
                        plain)
                        << where;
                    ASSERT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(read), out.end(),
                                            [](unsigned char c) { return c == static_cast<unsigned char>(kGuard); }))
                        << "wrote at or past what it read, " << where;
                    if (!IsScalar() && wholeGroups) {
                        ASSERT_GE(read + 128, text.size()) << "the kernel must do the bulk of the work, " << where;
                    }
                }
            }
        }
    }
}

// Through the coders: each kernel must give exactly what the scalar path gives, errors included.
class CoderThroughKernelTest : public KernelTest {
protected:
    template <typename Work> auto Scalar(Work work) {
        TKernelOverride scalar(ThreeToFourKernels::ScalarKernel());
        return work();
    }
};

INSTANTIATE_TEST_SUITE_P(Supported, CoderThroughKernelTest,
                         testing::ValuesIn(ThreeToFourKernels::SupportedKernels().begin(),
                                           ThreeToFourKernels::SupportedKernels().end()),
                         KernelName);

std::string Outcome(TIdDecoder& decoder, const std::string& text) {
    try {
        return "ok:" + decoder.DecodeText(text);
    } catch (const EIdException& e) {
        return "raised:" + e.Message() + " at " + std::to_string(e.Offset()) + "+" + std::to_string(e.Length());
    }
}

TEST_P(CoderThroughKernelTest, RoundTripsEveryLengthForEveryAlphabet) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(4);
    for (const TAlphabet& alphabet : Alphabets()) {
        SCOPED_TRACE(alphabet.name);
        TEncoder encoder(alphabet);
        TDecoder decoder(alphabet);
        for (std::size_t length = 0; length <= kMaxLength; ++length) {
            const std::string bytes = RandomBytes(random, length);
            const std::string encoded = encoder.EncodeText(bytes);
            ASSERT_EQ(encoded, Scalar([&] { return encoder.EncodeText(bytes); }));
            ASSERT_EQ(Outcome(decoder, encoded), Scalar([&] { return Outcome(decoder, encoded); }));
        }
    }
}

// Encode from a stream writes straight into a string it makes: exactly the groups, whatever room
// the string's growth leaves behind them.
TEST_P(CoderThroughKernelTest, EncodeFromAStreamGivesExactlyTheGroups) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(11);
    TIdEncoderMIME encoder(nullptr);
    for (std::size_t length = 0; length <= 100; ++length) {
        const std::string bytes = RandomBytes(random, length);
        TStringStream source{bytes};
        ASSERT_EQ(encoder.Encode(source, kAllBytes), Scalar([&] { return encoder.EncodeText(bytes); }))
            << "length " << length;
    }
}

TEST_P(CoderThroughKernelTest, BigTextsRoundTrip) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(5);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    for (std::size_t length : {65535u, 65536u, 1u << 20}) {
        const std::string bytes = RandomBytes(random, length);
        const std::string encoded = encoder.EncodeText(bytes);
        ASSERT_EQ(encoded.size(), (length + 2) / 3 * 4);
        ASSERT_EQ(encoded.substr(0, 4000), ReferenceEncode(bytes.substr(0, 3000), std::string(MimeAlphabet)));
        ASSERT_EQ(decoder.DecodeText(encoded), bytes);
    }
}

// A source that hands its bytes out only by Read.
class TReadOnlySource : public TStringStream {
public:
    using TStringStream::TStringStream;
    const unsigned char* ReadDirect(std::int64_t) override { return nullptr; }
};

// Sources read by Read are encoded a cache-sized piece at a time, the lines of UUE and XXE a block
// of lines at a time: texts that end on, just before and just after those edges come out as the
// scalar path makes them, from memory and from such a source, and also when encoded into a string
// that held a longer or shorter text.
TEST_P(CoderThroughKernelTest, EncodesAcrossPieceEdgesAsScalar) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(9);
    TIdEncoderMIME mime(nullptr);
    TIdEncoderUUE uue(nullptr);
    TIdEncoderXXE xxe(nullptr);
    const std::string bytes = RandomBytes(random, 2 * 12288 + 64);
    for (TIdEncoder* encoder : std::initializer_list<TIdEncoder*>{&mime, &uue, &xxe}) {
        for (const std::size_t edge : {12288u, 2 * 12288u, 11520u, 2 * 11520u}) {
            for (const std::size_t length : {edge - 46, edge - 45, edge - 4, edge - 3, edge - 1, edge, edge + 1,
                                             edge + 2, edge + 3, edge + 44, edge + 46}) {
                const std::string_view text(bytes.data(), length);
                const std::string expected = Scalar([&] { return encoder->EncodeText(text); });
                ASSERT_EQ(encoder->EncodeText(text), expected) << "length " << length;
                TReadOnlySource source{std::string(text)};
                ASSERT_EQ(encoder->Encode(source, kAllBytes), expected) << "length " << length << " read by Read";
                for (std::string reused : {encoder->EncodeText(bytes), encoder->EncodeText(text.substr(0, 100))}) {
                    encoder->EncodeTextInto(text, reused);
                    ASSERT_EQ(reused, expected) << "length " << length << " into a used string";
                }
            }
        }
    }
}

TEST_P(CoderThroughKernelTest, CorruptedCharacterIsRejectedAtEveryPosition) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(6);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    const std::string encoded = encoder.EncodeText(RandomBytes(random, 225)); // 300 characters
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        for (const char bad : {'!', '\0', '\x80', '\xC1', '\xFF', '-'}) {
            std::string broken = encoded;
            broken[at] = bad;
            ASSERT_EQ(Outcome(decoder, broken),
                      "raised:Invalid character in DecodeToStream. at " + std::to_string(at) + "+1");
        }
    }
}

// Pads, blanks and strays spread over a long text, so that they fall inside kernel blocks.
TEST_P(CoderThroughKernelTest, SpecialCharactersInsideLongTextsDecodeAsScalar) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(7);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    const std::string pieces[] = {"YQ==", "YWJ=", "YQ=a", "\r\n", " ", "\t", "\r\n\r\n", "=", "!", "Y", "YWJ="};
    for (int round = 0; round < 400; ++round) {
        std::string text = encoder.EncodeText(RandomBytes(random, 3 * (random() % 100)));
        const int inserts = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < inserts; ++i) {
            const std::string& piece = pieces[random() % std::size(pieces)];
            const bool atGroup = piece.size() == 4;
            std::size_t at = random() % (text.size() + 1);
            if (atGroup)
                at -= at % 4;
            text.insert(at, piece);
        }
        ASSERT_EQ(Outcome(decoder, text), Scalar([&] { return Outcome(decoder, text); })) << text;
    }
}

// Base64's coders with their text at any place in memory: the scalar steps take the groups before
// the first 64-byte boundary, where the kernels' blocks then start.
class TPlacedMimeEncoder : public TIdEncoderMIME {
public:
    TPlacedMimeEncoder() : TIdEncoderMIME(nullptr) {}
    // The encoding of bytes, written at position at of a string.
    std::string EncodeAt(std::string_view bytes, std::size_t at) const {
        std::string out(at, ' ');
        WriteGroupsAt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, at);
        return out.substr(at);
    }
};

class TPlacedMimeDecoder : public TIdDecoderMIME {
public:
    TPlacedMimeDecoder() : TIdDecoderMIME(nullptr) {}
    // Outcome's text for text decoded in place, at place bytes past a 64-byte boundary.
    std::string OutcomeAt(const std::string& text, std::size_t place) const {
        std::vector<char> buffer(text.size() + 128);
        char* at = buffer.data() + (64 - reinterpret_cast<std::uintptr_t>(buffer.data()) % 64) % 64 + place;
        std::copy(text.begin(), text.end(), at);
        try {
            return "ok:" + std::string(at, DecodeInPlaceSkippingBlanks(at, text.size()));
        } catch (const EIdException& e) {
            return "raised:" + e.Message() + " at " + std::to_string(e.Offset()) + "+" + std::to_string(e.Length());
        }
    }
};

TEST_P(CoderThroughKernelTest, TextsAtEveryPlaceInMemoryCodeAsScalar) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(10);
    TPlacedMimeEncoder encoder;
    TPlacedMimeDecoder decoder;
    const std::string bytes = RandomBytes(random, 300);
    const std::string encoded = encoder.EncodeText(bytes);
    for (std::size_t place = 0; place < 64; ++place) {
        for (const std::size_t length : {0u, 1u, 2u, 45u, 48u, 49u, 96u, 300u}) {
            const std::string_view text(bytes.data(), length);
            ASSERT_EQ(encoder.EncodeAt(text, place), Scalar([&] { return encoder.EncodeText(text); }))
                << "place " << place << " length " << length;
        }
        ASSERT_EQ(decoder.OutcomeAt(encoded, place), "ok:" + bytes) << "place " << place;
        // A stray, a blank or a pad in the groups before the boundary, on it and just after it.
        for (std::size_t at = 0; at < 80; ++at) {
            for (const char special : {'!', ' ', '=', '\x80'}) {
                std::string broken = encoded;
                broken[at] = special;
                ASSERT_EQ(decoder.OutcomeAt(broken, place), Scalar([&] { return Outcome(decoder, broken); }))
                    << "place " << place << " at " << at << " character " << int(special);
            }
        }
    }
}

TEST_P(CoderThroughKernelTest, LineBrokenMimeTextDecodes) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(8);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    const std::string bytes = RandomBytes(random, 100000);
    const std::string encoded = encoder.EncodeText(bytes);
    std::string lines;
    for (std::size_t at = 0; at < encoded.size(); at += 76)
        lines += encoded.substr(at, 76) + "\r\n";
    EXPECT_EQ(decoder.DecodeText(lines), bytes);
    // A stray character on the first, a middle and the last of a line's places, and around its
    // break, is placed where it stands.
    for (const std::size_t at : {78u * 100, 78u * 100 + 37, 78u * 100 + 72, 78u * 100 + 75, 78u * 101 - 1}) {
        std::string broken = lines;
        broken[at] = '!';
        // In place of the line feed it makes the count uneven, which is told first, on the last group.
        const std::string expected =
            lines[at] == '\n'
                ? "raised:Uneven size in DecodeToStream. at " + std::to_string(broken.find_last_not_of("\r\n")) + "+1"
                : "raised:Invalid character in DecodeToStream. at " + std::to_string(at) + "+1";
        EXPECT_EQ(Outcome(decoder, broken), expected);
        EXPECT_EQ(Scalar([&] { return Outcome(decoder, broken); }), expected);
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2), 'Q');
    EXPECT_EQ(Outcome(decoder, lines),
              "raised:Uneven size in DecodeToStream. at " + std::to_string(lines.find_last_not_of("\r\n")) + "+1");
}

// Mail lines of every break the decoders skip, and lines a little shorter or longer than 76, with
// a stray, a blank or a pad at any place of a few of them: the outcome, error places included, is
// the scalar path's.
TEST_P(CoderThroughKernelTest, MailLinesWithAnythingAnywhereDecodeAsScalar) {
    TKernelOverride kernel(Kernel());
    std::mt19937 random(13);
    TIdEncoderMIME encoder(nullptr);
    TIdDecoderMIME decoder(nullptr);
    const std::string encoded = encoder.EncodeText(RandomBytes(random, 57 * 12 + 2));
    const std::pair<std::size_t, std::string> shapes[] = {{76, "\r\n"},  {76, "\n"},   {76, "\r\r\n"}, {76, "\n\r"},
                                                          {76, " \r\n"}, {72, "\r\n"}, {80, "\n"},     {77, "\r\n"}};
    for (const auto& shape : shapes) {
        // Named references, not a structured binding: the lambdas below capture them.
        const std::size_t length = shape.first;
        const std::string& lineBreak = shape.second;
        std::string lines;
        for (std::size_t at = 0; at < encoded.size(); at += length)
            lines += encoded.substr(at, length) + lineBreak;
        const std::size_t lineSize = length + lineBreak.size();
        for (std::size_t at = 2 * lineSize; at < 4 * lineSize + 3; ++at) {
            for (const char special : {'!', '=', ' ', '\n', '\x80'}) {
                for (const bool inserted : {false, true}) {
                    std::string text = lines;
                    if (inserted)
                        text.insert(at, 1, special);
                    else
                        text[at] = special;
                    ASSERT_EQ(Outcome(decoder, text), Scalar([&] { return Outcome(decoder, text); }))
                        << "line " << length << " break of " << lineBreak.size() << ", at " << at << " code "
                        << int(special) << (inserted ? " inserted" : " in place");
                }
            }
        }
        ASSERT_EQ(Outcome(decoder, lines), Scalar([&] { return Outcome(decoder, lines); }));
        ASSERT_EQ(Outcome(decoder, lines.substr(0, lines.size() - lineBreak.size())),
                  Scalar([&] { return Outcome(decoder, lines.substr(0, lines.size() - lineBreak.size())); }));
    }
}

TEST(KernelChoice, ActiveIsTheFastestSupportedUnlessOverridden) {
    const auto kernels = ThreeToFourKernels::SupportedKernels();
    ASSERT_FALSE(kernels.empty());
    EXPECT_EQ(kernels.front(), &ThreeToFourKernels::ScalarKernel());
    EXPECT_EQ(&ThreeToFourKernels::ActiveKernel(), kernels.back());
    {
        TKernelOverride scalar(ThreeToFourKernels::ScalarKernel());
        EXPECT_EQ(&ThreeToFourKernels::ActiveKernel(), &ThreeToFourKernels::ScalarKernel());
    }
    EXPECT_EQ(&ThreeToFourKernels::ActiveKernel(), kernels.back());
}

TEST(DecodeLookups, FitTheEngineAlphabets) {
    for (const TAlphabet& alphabet : Alphabets()) {
        const auto lookups =
            ThreeToFourKernels::MakeDecodeLookups(MakeDecodeTable(alphabet.chars), alphabet.decoderFill);
        const std::string_view name = alphabet.name;
        EXPECT_EQ(lookups.shiftsFit, name != "scrambled" && !name.starts_with("mimeSwapped")) << name;
        // The url alphabet's exception ('_') has "@" to "O" below it, so its kernels blend it in;
        // the decoding tests above run both ways through every kernel.
        if (lookups.shiftsFit) {
            EXPECT_EQ(lookups.exceptionSlotFree, name != "url") << name;
        }
        EXPECT_EQ(lookups.plainValues[static_cast<unsigned char>(alphabet.decoderFill)], ThreeToFourKernels::kNotPlain);
    }
}

} // namespace
