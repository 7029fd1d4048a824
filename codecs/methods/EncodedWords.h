// SPDX-License-Identifier: MIT
#pragma once

#include "core/text/AnsiCodePage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Mail headers: every well-formed RFC 2047 encoded word of a text
// (codecs/methods/EncodedWordSyntax.h) decoded into a code page; everything else stays as it is,
// byte for byte. Blanks between two encoded words (spaces, TABs, and a fold: a line break and the
// blanks after it) are dropped, and only there; a word may follow text or another word with nothing
// between. The bytes of adjacent words of one charset are joined before they become characters, so
// a character split across two words comes out whole. A word that is not well formed stays
// literally.
//
// Errors raise EIdException placed at the encoded word (its byte offset and length in the text):
// "Unknown charset X in an encoded word." (X as written, quoted as core/NameQuoting.h quotes
// names), "Character not in the code page in an encoded word.", and "Invalid character for its
// charset in an encoded word." for bytes that are no character of the word's charset (or a
// character whose bytes never end). A word in the code page's own charset is passed through
// unchanged and never raises.

// The text with its encoded words decoded into page.
std::string DecodeEncodedWords(std::string_view text, const AnsiCodePage& page);

// Whether text holds at least one well-formed encoded word.
bool HoldsEncodedWords(std::string_view text);

// The same decoding for a text that comes in pieces of any size: the pieces handed out, joined,
// are DecodeEncodedWords of the whole text, and the error is the same, placed in the whole text.
// It holds at most about two words' bytes and the blanks between them
// (EncodedWordSyntax::kLongestWord, kLongestGap), however long a line is.
class TEncodedWordsDecoder {
public:
    explicit TEncodedWordsDecoder(const AnsiCodePage& page);
    ~TEncodedWordsDecoder();
    TEncodedWordsDecoder(const TEncodedWordsDecoder&) = delete;
    TEncodedWordsDecoder& operator=(const TEncodedWordsDecoder&) = delete;

    // The next piece: appends to out what is settled.
    void Add(std::string_view piece, std::string& out);
    // The text has ended: appends the rest.
    void End(std::string& out);

    // The bytes at the end of the text given so far that an error may still name: those waiting
    // for what follows them, and the words of a character still cut.
    std::size_t HeldBytes() const;

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};
