// SPDX-License-Identifier: MIT
#pragma once

#include "cli/DecodedOutput.h"
#include "cli/Descriptors.h"
#include "cli/Methods.h"
#include "cli/PieceCuts.h"
#include "codecs/IdCoder.h"

// Coding big inputs through a small buffer. The coders work on groups and lines: a text cut in the
// right places codes to the concatenation of its pieces' codings. Passing big inputs piece by piece
// keeps memory small, and touching fresh memory costs more than the coding itself on many machines
// (virtual ones above all).

// Encodes everything that can be read from input, writing each piece's text to output as it goes.
// Base64 (lines false): pieces of 3 * k bytes encode to the concatenation of their texts. UUE and
// XXE (lines true): pieces of 45 * k bytes of a text longer than 63 bytes encode to their lines
// joined by CR LF, as long as no piece holds 46 to 63 bytes, which would be one line of its own.
// Raises ESystemError when input cannot be read or output cannot be written.
void EncodeInPieces(TIdEncoder& encoder, bool lines, TInput& input, int output);

// Decodes everything that can be read from input in pieces cut by the method's rules, handing each
// decoded piece to output, and commits it once the input has ended. Raises what DecodeText of the
// whole text would raise (as ECodecErrorAt, placed in the input, where the decoder placed it),
// after output has discarded what it kept, and stops reading as soon as that error is sure: at once
// for UUE and XXE. Base64's uneven size comes before an invalid character, so after one the input
// is read on, without decoding, for at most kReadPastWaitingError more bytes: an input that goes on
// further (it may never end) reports its invalid character. Raises ECodecErrorLeftOutput, holding
// that error, when output cannot take back what it wrote, and ESystemError when the input cannot be
// read (what output wrote until then stays).
void DecodeInPieces(TIdDecoder& decoder, TDecodingPieces pieces, TInput& input, TDecodedOutput& output);

inline constexpr std::int64_t kReadPastWaitingError = std::int64_t{64} << 20;

// A decoded result held for a pipe or a terminal takes up to this much memory; the rest waits in a
// temporary file.
inline constexpr std::size_t kHeldResultMemory = std::size_t{64} << 20;

// Encodes all of input to output as the method's row says: in pieces, or through the encoder's own
// stream. Raises ESystemError as EncodeInPieces does.
void Encode(const MethodCoders& coders, TInput& input, int output);

// Decodes all of input to output as the method's row says: in pieces, or the whole text at once.
// Raises what the decoder raises (output as it was) and ESystemError as DecodeInPieces does.
void Decode(const MethodCoders& coders, TInput& input, int output);
