// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Input.h"
#include "codecs/catalogue/MethodCatalogue.h"

#include <cstddef>
#include <cstdint>

// Moving the input through a method's coder to standard output, a block at a time: the codecs'
// piece coders (TPieceEncoder, TPieceDecoder) decide where the text is cut and what waits for the
// next block. Passing big inputs piece by piece keeps memory small, and touching fresh memory costs
// more than the coding itself on many machines (virtual ones above all).

// Encodes everything that can be read from input to output, writing each piece's text as it goes.
// Raises ESystemError when input cannot be read or output cannot be written.
void Encode(const MethodCoders& coders, TInput& input, int output);

// Decodes everything that can be read from input, handing each decoded piece to output as the
// decoded output's rules allow (TDecodedOutput), and commits it once the input has ended. Raises
// what DecodeText of the whole text would raise (as ECodecErrorAt, placed in the input, where the
// decoder placed it), after output has discarded what it kept, and stops reading as soon as that
// error is sure: at once for UUE and XXE. Base64's uneven size comes before an invalid character,
// so after one the input is read on, without decoding, for at most kReadPastWaitingError more
// bytes, counted from the invalid character, blanks too: an input that goes on further (it may never
// end) reports its invalid character. Raises
// ECodecErrorLeftOutput, holding that error, when output cannot take back what it wrote, and
// ESystemError when the input cannot be read (what output wrote until then stays).
void Decode(const MethodCoders& coders, TInput& input, int output);

inline constexpr std::int64_t kReadPastWaitingError = std::int64_t{64} << 20;

// A decoded result held for a pipe or a terminal takes up to this much memory; the rest waits in a
// temporary file.
inline constexpr std::size_t kHeldResultMemory = std::size_t{64} << 20;
