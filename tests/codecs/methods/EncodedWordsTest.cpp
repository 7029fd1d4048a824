// SPDX-License-Identifier: MIT
// Mail headers' encoded words: real header lines decoded into UTF-8 and Windows-1251, the words
// that stay as they are, the errors and their places, and the same result piece by piece.
#include "codecs/methods/EncodedWords.h"
#include "codecs/IdCoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// One decoding case. The name becomes the test instance's suffix, and expected is the text in
// page's characters.
struct TDecodeCase {
    const char* name;
    const char* page; // iconv name of the field's code page
    std::string text;
    std::string expected;
};

// Anything that isn't a well-formed word comes back byte for byte. Blanks and folds between two
// words vanish, but those next to plain text stay. A charset naming the page, alias included, is
// copied unconverted, so "=FF" stays 0xFF. In "=?=?utf-8?q?a?=" the first "=?" is text and a word
// starts at the second.
const std::vector<TDecodeCase> kDecodeCases = {
    {"koi8r_b", "UTF-8", "Subject: =?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?=", "Subject: Привет из Воркуты"},
    {"utf8_q", "UTF-8", "From: =?UTF-8?Q?=D0=98=D0=B2=D0=B0=D0=BD?= <ivan@example.org>",
     "From: Иван <ivan@example.org>"},
    {"cp1251_b", "UTF-8", "Subject: =?windows-1251?B?x+Tw4OLx8uLz6fLlLCDq7uvr5ePo?=", "Subject: Здравствуйте, коллеги"},
    {"koi8r_q_lower_letter", "UTF-8", "Subject: =?KOI8-R?q?=EF=D4=DE=A3=D4_=fF?=", "Subject: Отчёт Ъ"},
    {"charset_any_case", "UTF-8", "=?uTf-8?b?0IHQu9C60LA=?=", "Ёлка"},
    {"mixed_in_one_line", "UTF-8",
     "Subject: Re: =?koi8-r?Q?=EF=D4=DE=A3=D4?= / =?windows-1251?B?x+Tw4OLx8uLz6fLl?= (=?utf-8?q?=D0=98?=)",
     "Subject: Re: Отчёт / Здравствуйте (И)"},
    {"adjacent_spaces", "UTF-8", "=?utf-8?q?=D0=98?=   =?utf-8?q?=D0=B2?=", "Ив"},
    {"adjacent_tab", "UTF-8", "=?utf-8?q?=D0=98?=\t=?koi8-r?q?=D7?=", "Ив"},
    {"adjacent_fold_crlf", "UTF-8", "Subject: =?utf-8?q?=D0=98?=\r\n =?utf-8?q?=D0=B2?=\r\n", "Subject: Ив\r\n"},
    {"adjacent_fold_lf_tab", "UTF-8", "=?utf-8?q?a?=\n\t=?utf-8?q?b?=", "ab"},
    {"adjacent_nothing_between", "UTF-8", "=?utf-8?q?a?==?utf-8?q?b?=", "ab"},
    {"utf8_split_across_words", "UTF-8", "Subject: =?UTF-8?B?0IHQ?= =?UTF-8?B?u9C60LA=?=", "Subject: Ёлка"},
    {"utf8_split_byte_by_byte", "UTF-8", "=?utf-8?q?=D0?= =?utf8?Q?=81?=", "Ё"},
    {"rfc2231_language", "UTF-8", "Subject: =?UTF-8*ru?Q?=D0=98=D0=B2=D0=B0=D0=BD?=", "Subject: Иван"},
    {"space_to_text_kept", "UTF-8", "=?utf-8?q?a?= b =?utf-8?q?c?=", "a b c"},
    {"fold_to_text_kept", "UTF-8", "Subject: =?utf-8?q?a?=\r\n b", "Subject: a\r\n b"},
    {"blank_line_ends_the_gap", "UTF-8", "=?utf-8?q?a?=\r\n\r\n =?utf-8?q?b?=", "a\r\n\r\n b"},
    {"blanks_at_end_kept", "UTF-8", "=?utf-8?q?a?= \t", "a \t"},
    {"word_next_to_text", "UTF-8", "Re:=?utf-8?q?a?=.", "Re:a."},
    {"b_without_padding", "UTF-8", "=?utf-8?b?0Jg?=", "И"},
    {"no_closing", "UTF-8", "Subject: =?utf-8?Q?=D0=98 end", "Subject: =?utf-8?Q?=D0=98 end"},
    {"unknown_letter", "UTF-8", "=?utf-8?X?abc?=", "=?utf-8?X?abc?="},
    {"base64_bad_character", "UTF-8", "=?utf-8?B?0J!=?=", "=?utf-8?B?0J!=?="},
    {"base64_lone_character", "UTF-8", "=?utf-8?B?0Jg50?=", "=?utf-8?B?0Jg50?="},
    {"base64_pad_inside", "UTF-8", "=?utf-8?B?0J=g?=", "=?utf-8?B?0J=g?="},
    {"q_bad_escape", "UTF-8", "=?utf-8?Q?=D?=", "=?utf-8?Q?=D?="},
    {"empty_text", "UTF-8",
     "=?utf-8?Q?"
     "?=",
     "=?utf-8?Q?"
     "?="},
    {"empty_charset", "UTF-8", "=??Q?a?=", "=??Q?a?="},
    {"space_inside", "UTF-8", "=?utf-8?Q?a b?=", "=?utf-8?Q?a b?="},
    {"malformed_between_words_keeps_blanks", "UTF-8", "=?utf-8?q?a?= =?utf-8?Z?b?= =?utf-8?q?c?=", "a =?utf-8?Z?b?= c"},
    {"word_after_a_false_start", "UTF-8", "=?=?utf-8?q?a?=", "=?a"},
    {"same_charset_not_converted", "UTF-8", "=?utf-8?q?=FF?=", "\xFF"},
    {"into_cp1251", "CP1251",
     "=?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?=", "\xCF\xF0\xE8\xE2\xE5\xF2 \xE8\xE7 \xC2\xEE\xF0\xEA\xF3\xF2\xFB"},
    {"cp1251_alias_not_converted", "CP1251", "=?windows-1251?q?=98=C0?=", "\x98\xC0"},
    {"no_words", "CP1251", "Subject: plain =? text ?= =", "Subject: plain =? text ?= ="},
};

class DecodeCase : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeCase, GivesTheExpectedText) {
    const TDecodeCase& c = GetParam();
    // "CP1251" takes Windows1251(); any other name goes through Load.
    const AnsiCodePage page =
        std::string(c.page) == "CP1251" ? AnsiCodePage::Windows1251() : AnsiCodePage::Load(c.page);
    EXPECT_EQ(DecodeEncodedWords(c.text, page), c.expected);
}

// Every piece size from 1 to the text's length must match, so a decoder must carry a half-read
// word across Add calls and let End finish it.
TEST_P(DecodeCase, GivesTheSameInPiecesOfEverySize) {
    const TDecodeCase& c = GetParam();
    const AnsiCodePage page =
        std::string(c.page) == "CP1251" ? AnsiCodePage::Windows1251() : AnsiCodePage::Load(c.page);
    for (std::size_t size = 1; size <= c.text.size(); ++size) {
        // A fresh decoder for each size, so no state passes from one run to the next.
        TEncodedWordsDecoder decoder(page);
        std::string out;
        for (std::size_t at = 0; at < c.text.size(); at += size)
            decoder.Add(std::string_view(c.text).substr(at, size), out);
        decoder.End(out);
        EXPECT_EQ(out, c.expected) << "pieces of " << size;
    }
}

// The generator returns the case's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(HeaderLines, DecodeCase, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<TDecodeCase>& param) {
                             return std::string(param.param.name);
                         });

// offset and length are the byte span, in the whole text, of the word the error is placed at.
struct TErrorCase {
    const char* name;
    const char* page;
    std::string text;
    std::string message;
    std::int64_t offset;
    std::int64_t length;
};

const std::string kNotInPage = "Character not in the code page in an encoded word.";
const std::string kInvalid = "Invalid character for its charset in an encoded word.";

// For example, "Subject: " is 9 bytes and "=?x-no-such?Q?a?=" 17, giving 9 and 17. A control byte
// in a charset is shown shell-quoted. A half character is placed at the word holding its first
// half (offset 14), whether the text ends or the next word doesn't continue it.
const std::vector<TErrorCase> kErrorCases = {
    {"unknown_charset", "UTF-8", "Subject: =?x-no-such?Q?a?=", "Unknown charset x-no-such in an encoded word.", 9, 17},
    {"iconv_options_are_no_charset", "UTF-8",
     "=?utf-8//IGNORE?Q?a?=", "Unknown charset utf-8//IGNORE in an encoded word.", 0, 21},
    {"control_byte_quoted", "UTF-8", "=?a\033b?Q?a?=", "Unknown charset 'a'$'\\033''b' in an encoded word.", 0, 11},
    {"not_in_cp1251", "CP1251", "Subject: ok =?utf-8?Q?=E4=B8=AD?=", kNotInPage, 12, 21},
    {"not_in_koi8r_second_word", "KOI8-R", "=?utf-8?q?=D0=98?= =?utf-8?q?=E2=82=AC?=", kNotInPage, 19, 21},
    {"invalid_utf8", "CP1251", "=?utf-8?q?=FF?=", kInvalid, 0, 15},
    {"split_character_never_ends", "CP1251", "x =?utf-8?q?=D0?= y", kInvalid, 2, 15},
    {"split_character_second_half_wrong", "CP1251", "=?utf-8?q?a?= =?utf-8?q?=D0?= =?utf-8?q?A?=", kInvalid, 14, 15},
};

class ErrorCase : public testing::TestWithParam<TErrorCase> {};

TEST_P(ErrorCase, IsPlacedAtItsWord) {
    const TErrorCase& c = GetParam();
    const AnsiCodePage page =
        std::string(c.page) == "CP1251" ? AnsiCodePage::Windows1251() : AnsiCodePage::Load(c.page);
    // Sizes 1, 3 and the whole text, so the place must not depend on where a piece ends.
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, c.text.size()}) {
        TEncodedWordsDecoder decoder(page);
        std::string out;
        try {
            for (std::size_t at = 0; at < c.text.size(); at += size)
                decoder.Add(std::string_view(c.text).substr(at, size), out);
            decoder.End(out);
            // Reached only if neither Add nor End threw.
            ADD_FAILURE() << "no error in pieces of " << size;
        } catch (const EIdException& error) {
            EXPECT_EQ(error.what(), c.message);
            EXPECT_EQ(error.Offset(), c.offset) << "pieces of " << size;
            EXPECT_EQ(error.Length(), c.length) << "pieces of " << size;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HeaderLines, ErrorCase, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<TErrorCase>& param) { return std::string(param.param.name); });

// The whole text's result or error, as one string to compare.
std::string Outcome(const AnsiCodePage& page, std::string_view text, const std::vector<std::size_t>& cuts) {
    TEncodedWordsDecoder decoder(page);
    std::string out;
    try {
        std::size_t at = 0;
        for (const std::size_t cut : cuts) {
            decoder.Add(text.substr(at, cut - at), out);
            at = cut;
        }
        decoder.Add(text.substr(at), out);
        decoder.End(out);
        return out;
    } catch (const EIdException& error) {
        return "error " + error.Message() + " at " + std::to_string(error.Offset()) + "+" +
               std::to_string(error.Length());
    }
}

// Texts of random words, halves of words, blanks, folds and stray marks, cut at random places,
// give what the whole text gives, error and place included.
TEST(EncodedWords, RandomTextsGiveTheSameInRandomPieces) {
    // Whole words, word halves ("=?utf-8?q?", "?="), stray marks, blanks, folds, an unknown
    // charset, a lone "=98" byte and a malformed letter. Together they make errors, split
    // characters and false starts at random.
    const std::vector<std::string> parts = {"=?utf-8?q?=D0=98?=",
                                            "=?UTF8?B?0A==?=",
                                            "=?utf-8?q?=98?=",
                                            "=?koi8-r?b?8NI=?=",
                                            "=?x-none?q?a?=",
                                            "=?cp1251?q?=C0?=",
                                            "=?utf-8?q?",
                                            "?=",
                                            "=?",
                                            "=",
                                            "?",
                                            " ",
                                            "\t",
                                            "\r\n ",
                                            "\n",
                                            "\r\n",
                                            "abc",
                                            "=?utf-8*ru?Q?_?=",
                                            "=?utf-8?Z?a?="};
    // A fixed seed, so a failing text recurs on every run.
    std::mt19937 random(31);
    for (const char* pageName : {"UTF-8", "KOI8-R"}) {
        const AnsiCodePage page = AnsiCodePage::Load(pageName);
        for (int round = 0; round < 3000; ++round) {
            std::string text;
            // Counts down from 0..11 to 0 inclusive, so each text has 1 to 12 parts.
            for (int n = static_cast<int>(random() % 12); n >= 0; --n)
                text += parts[random() % parts.size()];
            const std::string whole = Outcome(page, text, {});
            std::vector<std::size_t> cuts;
            // Cuts start at 0, so the first Add is always empty, and then step by 1 to 6 bytes.
            for (std::size_t at = 0; at < text.size(); at += 1 + random() % 6)
                cuts.push_back(at);
            ASSERT_EQ(Outcome(page, text, cuts), whole) << pageName << ": " << text;
        }
    }
}

TEST(EncodedWords, TellsWhetherATextHoldsAWord) {
    EXPECT_TRUE(HoldsEncodedWords("Subject: =?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?="));
    // An unknown charset still counts as a word here.
    EXPECT_TRUE(HoldsEncodedWords("=?no-such?q?a?="));
    // The malformed words count as none: a bad letter, a space inside, and Base64 that doesn't
    // decode.
    EXPECT_FALSE(HoldsEncodedWords("Subject: =?utf-8?X?a?= =?utf-8?q?a b?= =?utf-8?B?!?="));
    EXPECT_FALSE(HoldsEncodedWords("SGVsbG8="));
}

// A line that never closes its word, and one of endless adjacent words, pass in bounded memory.
TEST(EncodedWords, EndlessLinesAreHeldInBoundedMemory) {
    const AnsiCodePage page = AnsiCodePage::Load("UTF-8");
    // A word that never closes: after the first Add, each piece is sent without its leading
    // "=?utf-8?q?", so only more 'a's arrive.
    const std::string open = "=?utf-8?q?" + std::string(4096, 'a');
    const std::string words = [] {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "=?utf-8?q?=D0=98?= ";
        return text;
    }();
    for (const std::string& piece : {open, words}) {
        TEncodedWordsDecoder decoder(page);
        std::string out;
        std::size_t written = 0;
        for (int i = 0; i < 2000; ++i) {
            // find('?', 2) finds the '?' ending the charset, and +3 skips "?q?".
            decoder.Add(i == 0 ? piece : piece.substr(piece.find('?', 2) + 3), out);
            // After every Add the decoder holds at most 2 KiB, though the open word grows past 8
            // MB over the 2000 Adds.
            EXPECT_LE(decoder.HeldBytes(), 2 * 1024U);
            written += out.size();
            // out is counted and cleared, so only the decoder's own holdings grow.
            out.clear();
        }
        // At least a tenth of a thousand pieces must come out, for example over 410,600 bytes for
        // the 4106-byte open piece.
        EXPECT_GT(written, 1000U * piece.size() / 10);
    }
}

} // namespace
