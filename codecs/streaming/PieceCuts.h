// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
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
// Quoted-printable on a single-byte code page: where no escape or soft line break is cut apart (an
// "=" with the hex digits or the up to two CR or LF characters that it takes, judged by the
// character after the cut where the text has one, and never before a blank, which vanishes if it
// ends the text and so may bring a line break to the "="), and where the run of blanks and line
// breaks that ends the first part holds no blank, unless other text follows the cut (the first
// part is then decoded as text that goes on: see TDecodingPieces::goesOn). So a run of line
// breaks, of "=", of soft line breaks or of escapes may be cut anywhere; a run with blanks in it
// before its first blank or at its end.
std::size_t QuotedPrintableCut(std::string_view text);
// Quoted-printable: how many characters at the start of text are TAB, space, CR or LF. Such a run
// decodes as itself where text follows it, and without its blanks where it ends the text; after
// an "=", less the up to two CR or LF characters that then start it.
std::size_t LeadingBlankRun(std::string_view text);

// Shortens text that has no cut yet, in place, to what decodes the same way when the rest of it
// follows: a piece must not grow without bound. It keeps bytes of text in their order and adds
// none, so that each kept byte still has its place in the input (TSourceMap::OfSubsequence).
using TPieceShortener = void (*)(std::string& text);

// UUE and XXE: text with no line break is the start of one line. A line gives the bytes that its
// first 85 characters count (a length character and groups for up to 63 bytes); the rest only
// decides whether it is blank or a framing line ("end" and blanks), which only asks whether the
// rest is all spaces and TABs. So the line keeps its first 128 characters, and the first character
// of the rest that is not a blank, if any: what is kept is the line's own characters in their order,
// so that each still has its place in the input.
void ShortenOpenLine(std::string& text);

// Whether a piece with no cut yet already decodes as it will whatever follows, so that an error
// in it is final.
using TSettledTest = bool (*)(std::string_view text);

// UUE and XXE: a line with no end yet is settled unless what follows could still make it a line
// that decoding skips: one that is blank so far, a start of "begin ", or "end" (or a start of it)
// followed by nothing but blanks.
bool IsSettledOpenLine(std::string_view text);

// Base64: a piece with no cut holds fewer than four characters that decoding keeps, and blanks,
// which decoding skips wherever they stand: it keeps only those characters.
void DropSkippedBlanks(std::string& text);

// What follows a piece with no cut yet to make whole groups of it without an error of its own, so
// that decoding it shows an error that nothing after it can take away (an endErrorFirst method's
// error then waits, as one in a cut piece does).
using TGroupCompletion = std::string_view (*)(std::string_view text);

// Base64, for a piece that DropSkippedBlanks shortened (fewer than four characters): "A"s up to four.
// An "A" is in the alphabet wherever it stands, and the first three characters of a group decide
// alone whether it fails (the third may be the pad character, which then frees the fourth), so the
// piece fails so completed exactly when it fails whatever follows, on the same character.
std::string_view Base64Completion(std::string_view text);

// How a method's decoding may go piece by piece.
struct TDecodingPieces {
    TPieceCut cut = nullptr;           // none: the whole text at once
    TPieceShortener shorten = nullptr; // none: a piece with no cut grows until one comes
    TSettledTest settled = nullptr;    // none: an error in a piece with no cut waits for its cut
    // Base64: a character of a piece with no cut may already be sure to fail (an input of blanks
    // after it would otherwise never show it). None: such an error waits for the piece's cut.
    TGroupCompletion complete = nullptr;
    // Base64: the whole text's uneven size is its error before any invalid character, so an
    // invalid character waits for the end of the text.
    bool endErrorFirst = false;
    // Base64 with its garbage passed over: each block's characters that the decoder would pass over
    // become spaces as they come (TIdDecoderBase64::PassOverGarbage), so that the cuts count only
    // what decoding keeps.
    bool passOverGarbage = false;
    // Quoted-printable: runs of blanks and line breaks are held aside (LeadingBlankRun), not cut.
    bool blankRuns = false;
    // Quoted-printable: decoding accepts every text, so the last piece is decoded without keeping a
    // copy of it for placing an error.
    bool neverFails = false;
    // Quoted-printable: a character that every piece but the last is decoded with, and that its
    // decoding then loses again, so that the piece decodes as text that goes on: blanks at its end
    // are kept, as they are in the middle of the whole text. 0 for none.
    char goesOn = 0;
};
