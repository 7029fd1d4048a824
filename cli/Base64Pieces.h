// SPDX-License-Identifier: MIT
#pragma once

#include "IdCoder.h"

#include <string>

// Base64 through a small buffer. The Base64 coders work group by group: a text cut after every
// 3 * k bytes encodes to the concatenation of its pieces' encodings, and a Base64 text cut where the
// characters before the cut that decoding does not skip number 4 * k decodes to the concatenation
// of its pieces' decodings. Passing big inputs piece by piece keeps memory small, and touching fresh
// memory costs more than the coding itself on many machines (virtual ones above all).

// Encodes everything that can be read from input and writes each piece's text to output as it
// goes. False, with error set, when input cannot be read or output cannot be written.
bool EncodeBase64InPieces(TIdEncoder& encoder, int input, const std::string& inputName, int output, std::string& error);

// Decodes everything that can be read from input and raises, having written nothing, exactly what
// DecodeText of the whole text would raise. A regular file is passed over twice (decoding, then
// writing), so memory stays small; other input is held, decoded in place, until its end.
bool DecodeBase64InPieces(TIdDecoder& decoder, int input, const std::string& inputName, int output, std::string& error);

// Writes all of bytes to the descriptor; false with errno set on failure.
bool WriteAll(int fd, const std::string& bytes);
