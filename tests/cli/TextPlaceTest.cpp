// SPDX-License-Identifier: MIT
// Lines and columns of places in an input fed piece by piece, and the message that names them.
#include "cli/TextPlace.h"
#include "codecs/IdCoderMIME.h"
#include "codecs/IdCoderUUE.h"
#include "codecs/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TPlaceCase {
    std::vector<std::string> pieces;
    std::uint64_t offset;
    TLineColumn expected;
};

// Each case twice: every piece kept, and every piece that ends before the place passed as soon as
// the next one is fed, as a decoder that went on would have it.
TEST(TextPlace, LinesEndAtLfCrLfAndALoneCrAlsoAcrossPieces) {
    const std::vector<TPlaceCase> cases = {
        {{"abc"}, 0, {1, 1}},
        {{"abc"}, 2, {1, 3}},
        {{"abc"}, 3, {1, 4}}, // just past the end
        {{"ab\ncd"}, 3, {2, 1}},
        {{"ab\ncd"}, 2, {1, 3}}, // a break belongs to the line it ends
        {{"ab\r\ncd"}, 4, {2, 1}},
        {{"ab\r\ncd"}, 3, {1, 4}}, // the LF of a CR LF too
        {{"ab\rcd"}, 3, {2, 1}},
        {{"\r\r\n\n\r"}, 5, {5, 1}},
        {{"\n\n\nxyz"}, 5, {4, 3}},
        {{"ab\r", "\ncd"}, 5, {2, 2}}, // a CR LF cut apart is one break
        {{"ab\r", "\ncd"}, 3, {1, 4}},
        {{"ab\r", "cd"}, 3, {2, 1}}, // a CR at a piece's end alone is one too
        {{"a\n", "", "\n", "b"}, 3, {3, 1}},
        {{"a\r", "\r", "\nb"}, 4, {3, 1}},
        {{"YWJj\r\n", "YWJj\r\n", "YW!j"}, 14, {3, 3}},
    };
    for (const TPlaceCase& c : cases) {
        for (const bool passing : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(c.pieces) + " at " + std::to_string(c.offset) +
                         (passing ? ", passed piece by piece" : ""));
            TTextPlace place;
            for (const std::string& piece : c.pieces) {
                if (passing && place.Fed() <= c.offset)
                    place.Pass(place.Fed());
                place.Feed(piece);
            }
            const TLineColumn got = place.At(c.offset);
            EXPECT_EQ(got.line, c.expected.line);
            EXPECT_EQ(got.column, c.expected.column);
        }
    }
}

TEST(TextPlace, PlacesOutsideTheKeptBytesAreRefused) {
    TTextPlace place;
    place.Feed("abc\ndef");
    place.Pass(4);
    EXPECT_THROW(place.At(3), std::out_of_range);
    EXPECT_THROW(place.At(8), std::out_of_range);
    EXPECT_EQ(place.At(5), (TLineColumn{2, 2}));
}

// Four GiB and more through a buffer of one MiB, which is passed as it goes: lines and columns past
// 2^32 come out whole.
TEST(TextPlace, CountsPast4GiB) {
    constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    std::string piece(kPiece, 'x');
    TTextPlace place;
    for (std::uint64_t fed = 0; fed < k4GiB; fed += kPiece) {
        if (fed + kPiece == k4GiB)
            piece.back() = '\r';
        place.Pass(fed);
        place.Feed(piece);
    }
    EXPECT_EQ(place.At(k4GiB - 2), (TLineColumn{1, k4GiB - 1}));
    place.Pass(k4GiB - 1);
    place.Feed("\nab\ncd\rxyz");
    EXPECT_EQ(place.At(k4GiB - 1), (TLineColumn{1, k4GiB}));
    EXPECT_EQ(place.At(k4GiB), (TLineColumn{1, k4GiB + 1}));
    EXPECT_EQ(place.At(k4GiB + 1), (TLineColumn{2, 1}));
    EXPECT_EQ(place.At(k4GiB + 8), (TLineColumn{4, 2}));
}

// Each method's real error, placed and named as voduvi-cli reports it.
TEST(TextPlace, TheDecodersErrorsBecomeNameLineColumnMessages) {
    const struct {
        std::unique_ptr<TIdDecoder> decoder;
        std::string text;
        std::string name;
        std::string expected;
    } cases[] = {
        {std::make_unique<TIdDecoderMIME>(nullptr), "YWJj\r\nYWJj\r\nYW!j\r\n", "-",
         "-:3:3: Invalid character in DecodeToStream."},
        {std::make_unique<TIdDecoderMIME>(nullptr), "YWJj\nYWJj\nYWJjY\rQ\n", "mail.txt",
         "mail.txt:3:5: Uneven size in DecodeToStream."},
        {std::make_unique<TIdDecoderUUE>(nullptr), "begin 644 a\r\n#86)C\r\n#86)c\r\nend\r\n", "a.uue",
         "a.uue:3:5: Invalid character in DecodeToStream."},
        {std::make_unique<TIdDecoderXXE>(nullptr), "1MK7X\r1MK 7\r", "a.xxe",
         "a.xxe:2:4: Invalid character in DecodeToStream."},
    };
    for (const auto& c : cases) {
        TTextPlace place;
        place.Feed(c.text);
        try {
            try {
                c.decoder->DecodeText(c.text);
                ADD_FAILURE() << c.text << " decoded";
            } catch (const EIdException& e) {
                RaiseAtPlace(e, place, 0);
            }
        } catch (const ECodecErrorAt& e) {
            EXPECT_EQ(PlacedMessage(c.name, e), c.expected);
        }
    }
}

TEST(TextPlace, AnErrorWithoutAPlaceIsRaisedAsItIs) {
    TTextPlace place;
    EXPECT_THROW(RaiseAtPlace(EIdException("Uneven size in Encode."), place, 0), EIdException);
}

} // namespace
