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

// Encodes everything that can be read from input with the Base64 encoder, whose groups make a text
// cut after every 3 * k bytes encode to the concatenation of its pieces' encodings, and writes each
// piece's text to output as it goes. False, with error set, when input cannot be read or output
// cannot be written.
bool EncodeBase64InPieces(TIdEncoder& encoder, int input, const std::string& inputName, int output, std::string& error);

// Decodes everything that can be read from input in pieces cut by cut, and raises, having written
// nothing, exactly what DecodeText of the whole text would raise. With rereadFile, a regular file is
// passed over twice (decoding, then writing), so memory stays small: for decoders much faster than
// fresh memory. Otherwise the decoded pieces are held until the input ends.
bool DecodeInPieces(TIdDecoder& decoder, TPieceCut cut, bool rereadFile, int input, const std::string& inputName,
                    int output, std::string& error);

// Writes all of bytes to the descriptor; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);
