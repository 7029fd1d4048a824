// SPDX-License-Identifier: MIT
#pragma once

#include "IdCoder.h"
#include "PieceCuts.h"

#include <cstddef>
#include <string>
#include <string_view>

// Coding big inputs through a small buffer. The coders work on groups and lines: a text cut in the
// right places codes to the concatenation of its pieces' codings. Passing big inputs piece by piece
// keeps memory small, and touching fresh memory costs more than the coding itself on many machines
// (virtual ones above all).

// Encodes everything that can be read from input, writing each piece's text to output as it goes.
// Base64 (lines false): pieces of 3 * k bytes encode to the concatenation of their texts. UUE and
// XXE (lines true): pieces of 45 * k bytes of a text longer than 63 bytes encode to their lines
// joined by CR LF, as long as no piece holds 46 to 63 bytes, which would be one line of its own.
// False, with error set, when input cannot be read or output cannot be written.
bool EncodeInPieces(TIdEncoder& encoder, bool lines, int input, const std::string& inputName, int output,
                    std::string& error);

// Decodes everything that can be read from input in pieces cut by cut, and raises, having written
// nothing, exactly what DecodeText of the whole text would raise. With rereadFile, a regular file is
// passed over twice (decoding, then writing), so memory stays small: for decoders much faster than
// fresh memory. Otherwise the decoded pieces are held until the input ends.
bool DecodeInPieces(TIdDecoder& decoder, TPieceCut cut, bool rereadFile, int input, const std::string& inputName,
                    int output, std::string& error);

// Writes all of bytes to the descriptor; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);
