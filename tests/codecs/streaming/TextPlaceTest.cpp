// SPDX-License-Identifier: MIT
// Lines and columns of places in an input counted piece by piece, and the message that names them.
#include "codecs/streaming/TextPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TPlaceCase {
    std::vector<std::string> pieces;
    std::uint64_t offset;
    TLineColumn expected;
};

// The position is moved on over each piece as it comes, and once more over the part of the piece
// that holds the offset, as voduvi-cli finds the place of an error.
TLineColumn PlaceOf(const std::vector<std::string>& pieces, std::uint64_t offset) {
    TTextPosition at;
    for (const std::string& piece : pieces) {
        if (offset < at.offset + piece.size() || &piece == &pieces.back()) {
            const std::string_view part(piece.data(), offset - at.offset);
            return LineColumnAt(Advanced(at, part), std::string_view(piece).substr(part.size()));
        }
        at = Advanced(at, piece);
    }
    ADD_FAILURE() << "offset " << offset << " past the pieces";
    return {};
}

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
        {{"ab\r"}, 3, {2, 1}}, // a CR at the end ends its line
        {{"\r\r\n\n\r"}, 5, {5, 1}},
        {{"\n\n\nxyz"}, 5, {4, 3}},
        {{"ab\r", "\ncd"}, 5, {2, 2}}, // a CR LF cut apart is one break
        {{"ab\r", "\ncd"}, 3, {1, 4}},
        {{"ab\r", "cd"}, 3, {2, 1}}, // a CR at a piece's end alone is one too
        {{"ab\r", "\r"}, 4, {3, 1}},
        {{"a\n", "", "\n", "b"}, 3, {3, 1}},
        {{"a\r", "\r", "\nb"}, 4, {3, 1}},
        {{"a\r", "\r", "\nb"}, 3, {2, 2}},
        {{"a", "\r", "\n", "\r\n", "b"}, 5, {3, 1}},
        {{"YWJj\r\n", "YWJj\r\n", "YW!j"}, 14, {3, 3}},
        {{"x\r\r\n\r\n\n\rx\n\r\r\rxy"}, 14, {10, 2}},
    };
    for (const TPlaceCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pieces) + " at " + std::to_string(c.offset));
        const TLineColumn got = PlaceOf(c.pieces, c.offset);
        EXPECT_EQ(got.line, c.expected.line);
        EXPECT_EQ(got.column, c.expected.column);
    }
}

// Every way to cut a text of mixed line breaks into two or three pieces counts as the whole.
TEST(TextPlace, AnyCutCountsAsTheWholeText) {
    const std::string text = "ab\r\ncd\n\r\re\r\n\r\nf\rg\n\nhij\r";
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        const TLineColumn whole = PlaceOf({text}, offset);
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                const std::vector<std::string> pieces = {text.substr(0, first), text.substr(first, second - first),
                                                         text.substr(second)};
                ASSERT_EQ(PlaceOf(pieces, offset), whole) << offset << " cut at " << first << ", " << second;
            }
        }
    }
}

// Four GiB and more in pieces of one MiB: lines and columns past 2^32 come out whole.
TEST(TextPlace, CountsPast4GiB) {
    constexpr std::uint64_t kPiece = std::uint64_t{1} << 20;
    constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;
    const std::string piece(kPiece, 'x');
    TTextPosition at;
    for (std::uint64_t fed = 0; fed + kPiece < k4GiB; fed += kPiece)
        at = Advanced(at, piece);
    const std::string last = std::string(kPiece - 1, 'x') + '\r';
    EXPECT_EQ(LineColumnAt(Advanced(at, std::string_view(last).substr(0, kPiece - 2)), "x\r"),
              (TLineColumn{1, k4GiB - 1}));
    at = Advanced(at, last);
    EXPECT_EQ(LineColumnAt(at, "\nab"), (TLineColumn{1, k4GiB + 1}));
    at = Advanced(at, "\nab\ncd\rx");
    EXPECT_EQ(at.offset, k4GiB + 8);
    EXPECT_EQ(LineColumnAt(at, "yz"), (TLineColumn{4, 2}));

    // Line numbers go on past 2^32 too.
    const TTextPosition manyLines{.offset = 2 * k4GiB, .line = k4GiB - 1, .lineStart = 2 * k4GiB - 3};
    EXPECT_EQ(LineColumnAt(Advanced(manyLines, "\n\r\n\rab"), "c"), (TLineColumn{k4GiB + 2, 3}));
}

TEST(TextPlace, PlacedMessagesNameTheInputLineAndColumn) {
    const ECodecErrorAt error("Invalid character in DecodeToStream.", 14, 1, {3, 3});
    EXPECT_EQ(PlacedMessage("-", error), "-:3:3: Invalid character in DecodeToStream.");
    EXPECT_EQ(PlacedMessage("mail.txt", ECodecErrorAt("Uneven size in DecodeToStream.", 1, 2, {4294967297, 12})),
              "mail.txt:4294967297:12: Uneven size in DecodeToStream.");
}

} // namespace
