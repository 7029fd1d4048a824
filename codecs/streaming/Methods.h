// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "codecs/streaming/PieceCuts.h"
#include "codecs/streaming/PieceEncoder.h"

#include <memory>
#include <string_view>

// The coding methods by name (base64, uue, xxe, qp), each with its coders and how each direction
// may go piece by piece (TPieceEncoder, TPieceDecoder).
struct MethodCoders {
    std::string_view name;
    TEncodingPieces encodePieces = TEncodingPieces::kWholeGroups;
    TDecodingPieces decodePieces;
    std::unique_ptr<TIdEncoder> encoder;
    std::unique_ptr<TIdDecoder> decoder;
};

// Whether name is one of base64, uue, xxe and qp.
bool IsKnownMethod(std::string_view name);

// The method's coders with their class defaults, and its piece rules for the active code page
// (quoted-printable decoding on a double-byte code page gets no cut, since one could fall inside a
// character: the whole text decodes at once). Raises std::invalid_argument for a name that
// IsKnownMethod rejects, and Exception when VODUVI_CODEPAGE names an unknown code page.
MethodCoders MakeMethodCoders(std::string_view name);
