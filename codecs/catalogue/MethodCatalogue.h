// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "codecs/streaming/PieceCuts.h"
#include "codecs/streaming/PieceEncoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Every coding method once, for both programs: voduvi-cli finds it by name, the main window by its
// `MethodCode`. A method added here is in both, or the agreement tests fail.

// A method's coders, with how each direction may go piece by piece (TPieceEncoder, TPieceDecoder).
struct MethodCoders {
    std::string_view name;
    TEncodingPieces encodePieces = TEncodingPieces::kWholeGroups;
    TDecodingPieces decodePieces = {};
    std::unique_ptr<TIdEncoder> encoder;
    std::unique_ptr<TIdDecoder> decoder;
};

// The forms of Base64 beside the described one. With every choice at its default, base64 has the
// described coders (TIdEncoderMIME, TIdDecoderMIME); base64url pads and takes padding or none.
struct TBase64Choices {
    bool padding = true;            // encoding: a short last group ends with "="
    std::size_t wrap = 0;           // encoding: characters per line, 0 for one line
    std::string lineBreak = "\r\n"; // encoding: between lines
    bool ignoreGarbage = false;     // decoding: characters outside the alphabet are passed over
};

struct TCatalogueMethod {
    std::string_view name; // voduvi-cli's
    // The main window's `MethodCode` for encoding and for decoding with the method, 0 where no
    // radio button selects it. The window reaches base64url through the Base64 variants of code 1
    // and 11 (codecs/methods/Base64Variants.h) and header decoding through readsEncodedWords.
    std::int32_t encodeCode = 0;
    std::int32_t decodeCode = 0;
    // The window's decoding decodes a text's mail-header encoded words (B words are Base64, Q words
    // quoted-printable) when the settings dialog's check box is on.
    bool readsEncodedWords = false;
    TEncodingPieces encodePieces = TEncodingPieces::kWholeGroups;
    TDecodingPieces decodePieces = {};
    bool cutsBetweenSingleBytes = false; // the decoding cut only holds on a single-byte code page
    // The coders; nullptr for header, whose encoded words have coders of their own
    // (codecs/methods/EncodedWords.h, codecs/methods/EncodedWordsEncoder.h).
    MethodCoders (*make)(const TCatalogueMethod& method, const TBase64Choices& choices) = nullptr;
};

// Every method: base64, base64url, uue, xxe, qp, header.
std::span<const TCatalogueMethod> MethodCatalogue();

// The method of that name, or nullptr.
const TCatalogueMethod* FindMethod(std::string_view name);

// The method that the main window's code selects, or nullptr when none of the eight does.
const TCatalogueMethod* FindWindowMethod(std::int32_t code);

// Whether name is base64 or base64url, the methods that take TBase64Choices.
bool IsBase64Method(std::string_view name);

// The method's coders with their class defaults, and its piece rules for the active code page
// (quoted-printable decoding on a double-byte code page gets no cut, since one could fall inside a
// character: the whole text decodes at once). Raises std::invalid_argument for a name that
// is not a method with coders (base64, base64url, uue, xxe, qp), or choices other than the defaults
// for a method that is not Base64's, and Exception when VODUVI_CODEPAGE names an unknown code page.
MethodCoders MakeMethodCoders(std::string_view name, const TBase64Choices& choices = {});
