// SPDX-License-Identifier: MIT
#pragma once

#include "cli/PieceCuts.h"
#include "codecs/IdCoder.h"

#include <memory>
#include <string_view>

// How encoding goes piece by piece: pieces of whole groups (Base64), of whole 45-byte lines (UUE
// and XXE), or through the encoder's own stream, for lines that run on across any cut
// (quoted-printable).
enum class TEncodePieces { kWholeGroups, kWholeLines, kEncoderStream };

// The coders the command line offers, by the method names it accepts, with how each direction may
// go piece by piece.
struct MethodCoders {
    std::string_view name;
    TEncodePieces encodePieces = TEncodePieces::kEncoderStream;
    TDecodingPieces decodePieces;
    std::unique_ptr<TIdEncoder> encoder;
    std::unique_ptr<TIdDecoder> decoder;
};

// Whether name is one of base64, uue, xxe and qp.
bool IsKnownMethod(std::string_view name);

// The method's coders with their class defaults, and its piece rules for the active code page
// (quoted-printable decoding on a double-byte code page gets no cut, since one could fall inside a
// character). Raises std::invalid_argument for a name that IsKnownMethod rejects, and Exception when
// VODUVI_CODEPAGE names an unknown code page.
MethodCoders MakeMethodCoders(std::string_view name);
