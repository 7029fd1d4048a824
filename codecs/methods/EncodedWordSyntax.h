// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One RFC 2047 encoded word, "=?charset?letter?text?=", as real mail writes it: the charset and
// the letter in any case, an RFC 2231 language tag after the charset ("=?UTF-8*ru?Q?...?="), B
// (Base64) or Q (quoted-printable with "_" for a space). A word holds no blank or line break,
// which is what lets a text be cut at its line breaks.
namespace EncodedWordSyntax {

// The longest word taken, in bytes: longer than RFC 5322's longest line cannot stand in a header,
// and the bound keeps what a reader of an endless line waits on small.
inline constexpr std::size_t kLongestWord = 998;

// The most blanks and folds between two words that are dropped; more stay, as a gap of its own.
inline constexpr std::size_t kLongestGap = 998;

enum class TScan {
    kWord,      // a well-formed word: word holds it
    kMalformed, // not a word: its "=" is ordinary text
    kUnfinished // it may still become a word when more text follows
};

struct TWord {
    std::string_view charset; // as written, without its language tag
    std::string bytes;        // the decoded bytes, still in that charset
    std::size_t length = 0;   // of the whole word in the text
};

// Reads the word at the start of text, which begins with "=?". More text may follow unless
// atEnd; a text that cannot reach a closing "?=" within kLongestWord bytes is malformed at once.
// The text must not be empty (B's Base64 may lack its padding, but never holds a fifth character
// of a group of one, a pad before the end or one that leaves the group uneven; Q's "=" takes two
// hex digits of either case; any other byte but a blank, a line break and "?" stands for itself).
TScan ScanWord(std::string_view text, bool atEnd, TWord& word);

// Whether text holds a well-formed word anywhere.
bool HoldsEncodedWord(std::string_view text);

} // namespace EncodedWordSyntax
