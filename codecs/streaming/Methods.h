// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "codecs/streaming/PieceCuts.h"
#include "codecs/streaming/PieceEncoder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The coding methods by name (base64, base64url, uue, xxe, qp), each with its coders and how each direction
// may go piece by piece (TPieceEncoder, TPieceDecoder).
struct MethodCoders {
    std::string_view name;
    TEncodingPieces encodePieces = TEncodingPieces::kWholeGroups;
    TDecodingPieces decodePieces;
    std::unique_ptr<TIdEncoder> encoder;
    std::unique_ptr<TIdDecoder> decoder;
};

// Whether name is one of base64, base64url, uue, xxe and qp.
bool IsKnownMethod(std::string_view name);

// Whether name is base64 or base64url, the methods that take TBase64Choices.
bool IsBase64Method(std::string_view name);

// The forms of Base64 beside the described one. With every choice at its default, base64 has the
// described coders (TIdEncoderMIME, TIdDecoderMIME); base64url pads and takes padding or none.
struct TBase64Choices {
    bool padding = true;            // encoding: a short last group ends with "="
    std::size_t wrap = 0;           // encoding: characters per line, 0 for one line
    std::string lineBreak = "\r\n"; // encoding: between lines
    bool ignoreGarbage = false;     // decoding: characters outside the alphabet are passed over
};

// The method's coders with their class defaults, and its piece rules for the active code page
// (quoted-printable decoding on a double-byte code page gets no cut, since one could fall inside a
// character: the whole text decodes at once). Raises std::invalid_argument for a name that
// IsKnownMethod rejects, or choices other than the defaults for a method that is not Base64's, and
// Exception when VODUVI_CODEPAGE names an unknown code page.
MethodCoders MakeMethodCoders(std::string_view name, const TBase64Choices& choices = {});
