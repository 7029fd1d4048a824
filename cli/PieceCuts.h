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
// UUE and XXE: after the last LF, since every line decodes on its own.
std::size_t LineCut(std::string_view text);
// Quoted-printable on a single-byte code page: after a character that is neither "=", a blank nor a
// line break, and that does not follow an "=", so that no escape or soft line break is cut and no
// blanks are taken for the end of the text.
std::size_t QuotedPrintableCut(std::string_view text);

// The cut for the method's decoding (base64, uue, xxe, qp on the active code page); none for
// quoted-printable on a double-byte code page, where a cut could fall inside a character.
TPieceCut DecodingCut(std::string_view method);
