// SPDX-License-Identifier: MIT
// A header's value as folded B words: short lines, whole characters in every word, the text back
// through the decoder, the same result from pieces of every size, and line breaks refused.
#include "codecs/methods/EncodedWordsEncoder.h"
#include "codecs/IdCoder.h"
#include "codecs/methods/EncodedWords.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds the text to one encoder in consecutive pieces of pieceSize bytes, the last possibly
// shorter, then calls End. An empty text reaches End with no Add. pieceSize must be nonzero, or
// the loop never advances.
std::string Encode(const AnsiCodePage& page, std::string_view text, std::size_t pieceSize) {
    TEncodedWordsEncoder encoder(page);
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += pieceSize)
        encoder.Add(text.substr(at, pieceSize), out);
    encoder.End(out);
    return out;
}

// Splits on '\n' alone, so a '\r' stays at the end of its line. A text ending in '\n' gives a last
// empty line, and an empty text gives one empty line. For example, "a\nb" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\n', at);
        // On the last line end is npos, so end - at reaches past the text and substr takes the
        // rest.
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            return lines;
        at = end + 1;
    }
}

// Whether bytes are UTF-8 characters from their first byte to their last, none cut.
bool IsWholeUtf8(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // Only lead bytes are read. Below 0x80 is one byte, 0xC0 to 0xDF two, 0xE0 to 0xEF three,
        // and 0xF0 and up four. A byte from 0x80 to 0xBF at a lead position gives 0 and fails. The
        // bytes skipped over are not checked, so this catches a character cut at either end of the
        // word.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > bytes.size())
            return false;
        at += length;
    }
    return true;
}

struct TEncodeCase {
    const char* page;
    std::string text;
};

TEST(EncodedWordsEncoder, FoldsWholeCharactersIntoShortLinesThatDecodeBack) {
    std::string cp932;
    // Forty repeats of three two-byte characters and " abc", 400 bytes, so the words must break
    // between two-byte characters.
    for (int i = 0; i < 40; ++i)
        cp932 += "\x93\xfa\x96\x7b\x8c\xea abc"; // 日本語, two bytes each
    const std::vector<TEncodeCase> cases = {
        {"UTF-8", "Привет из Воркуты, это длинная тема письма для проверки переноса строк ё€😀 и ещё"},
        {"UTF-8", "Plain ASCII subject that is long enough to need more than one encoded word, surely"},
        {"UTF-8", "Я"},
        {"KOI8-R", std::string(200, '\xF1')},
        {"CP932", cp932},
    };
    for (const TEncodeCase& c : cases) {
        const AnsiCodePage page = AnsiCodePage::Load(c.page);
        // The text in one piece gives the reference that every smaller piece size must match.
        const std::string encoded = Encode(page, c.text, c.text.size());
        // Each line is checked alone. UTF-8 words must decode to whole characters. Other pages'
        // words must convert into UTF-8 without an exception.
        for (const std::string& line : Lines(encoded)) {
            EXPECT_LE(line.size(), 76U) << line;
            // A continuation line starts with one folding space. Removing it leaves the bare word.
            const std::string word = line.starts_with(' ') ? line.substr(1) : line;
            EXPECT_TRUE(word.starts_with("=?" + std::string(c.page) + "?B?") && word.ends_with("?=")) << line;
            // Each word alone holds whole characters.
            if (page.IsUtf8())
                EXPECT_TRUE(IsWholeUtf8(DecodeEncodedWords(word, page))) << line;
            else
                EXPECT_NO_THROW(DecodeEncodedWords(word, AnsiCodePage::Load("UTF-8"))) << line;
        }
        // Decoding all the lines with the same page returns the original bytes exactly.
        EXPECT_EQ(DecodeEncodedWords(encoded, page), c.text) << c.page;
        // Pieces of 1 to 79 bytes must give byte-identical output, so where a piece ends can't
        // move a word or line break.
        for (std::size_t size = 1; size < 80; ++size)
            ASSERT_EQ(Encode(page, c.text, size), encoded) << c.page << " pieces of " << size;
    }
}

TEST(EncodedWordsEncoder, DropsOneFinalLineBreakAndRefusesOthersAtTheirPlace) {
    const AnsiCodePage page = AnsiCodePage::Load("UTF-8");
    EXPECT_EQ(Encode(page, "", 1), "");
    // A lone final "\n" is dropped, leaving no word at all.
    EXPECT_EQ(Encode(page, "\n", 1), "");
    // A final "\r\n" is dropped as one break, so "Hi" alone is encoded.
    EXPECT_EQ(Encode(page, "Hi\r\n", 1), "=?UTF-8?B?SGk=?=");
    EXPECT_EQ(Encode(page, "Hi\n", 2), "=?UTF-8?B?SGk=?=");
    // The offset is the refused break's byte position in the whole text. In "Hi\n\n" it is 2,
    // because only the last break may be dropped. A lone final '\r' is refused at 1.
    const std::vector<std::pair<std::string, std::int64_t>> refused = {
        {"a\nb", 1}, {"Hi\n\n", 2}, {"a\r", 1}, {std::string(100, 'x') + "\r\ny", 100}};
    for (const auto& [text, offset] : refused) {
        // Sizes 1, 7 and the whole text, so the offset must count across pieces, not within one.
        for (const std::size_t size : {std::size_t{1}, std::size_t{7}, text.size()}) {
            try {
                Encode(page, text, size);
                ADD_FAILURE() << "no error for pieces of " << size;
            } catch (const EIdException& error) {
                EXPECT_EQ(error.Message(), "Line break in a header's text.");
                EXPECT_EQ(error.Offset(), offset) << "pieces of " << size;
            }
        }
    }
}

} // namespace
