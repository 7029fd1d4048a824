// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// Where a decoder's text, followed by more text, may end a piece: the decodings of the piece and of
// what follows, joined, are the decoding of the whole. Returns the length of the piece, 0 when no
// place in text is sure.
using TPieceCut = std::size_t (*)(std::string_view text);

// Base64: where the characters before the cut that decoding does not skip number 4 * k.
std::size_t Base64Cut(std::string_view text);
// UUE and XXE: after the last CR or LF, since every line decodes on its own (a CR LF cut apart
// leaves an empty line, which decoding skips).
std::size_t LineCut(std::string_view text);
// Quoted-printable on a single-byte code page: after a character that is neither "=", a blank nor a
// line break, and that does not follow an "=", so that no escape or soft line break is cut and no
// blanks are taken for the end of the text.
std::size_t QuotedPrintableCut(std::string_view text);

// Shortens text that has no cut yet, in place, to what decodes the same way when the rest of it
// follows: a piece must not grow without bound.
using TPieceShortener = void (*)(std::string& text);

// UUE and XXE: text with no line break is the start of one line. A line gives the bytes that its
// first 85 characters count (a length character and groups for up to 63 bytes); the rest only
// decides whether it is blank or a framing line ("end" and blanks), which only asks whether the
// rest is all spaces and TABs. So the line keeps its first 128 characters, and one "x" for a rest
// that is not all blanks.
void ShortenOpenLine(std::string& text);

// How a method's decoding may go piece by piece.
struct TDecodingPieces {
    TPieceCut cut = nullptr;           // none: the whole text at once
    TPieceShortener shorten = nullptr; // none: a piece with no cut grows until one comes
};
