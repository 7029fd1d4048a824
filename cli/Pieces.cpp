// SPDX-License-Identifier: MIT
#include "cli/Pieces.h"

#include "codecs/IdCoderUUE.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Bytes: whole groups and whole 45-byte lines, and small enough for the cache.
constexpr std::size_t kEncodePiece = 45 * 4096;
static_assert(kEncodePiece % TIdEncoderUUEBase::kLineBytes == 0 && kEncodePiece % 3 == 0);
constexpr std::size_t kDecodeBlock = 256 * 1024;

} // namespace

void EncodeInPieces(TIdEncoder& encoder, bool lines, TInput& input, int output) {
    // Both buffers serve every piece: the input is read into memory that is never cleared, and the
    // encoder writes each piece's text straight into the same output string.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kEncodePiece);
    std::string text;
    bool first = true;
    const auto put = [&](std::string_view bytes) {
        if (lines && !first)
            WriteAll(output, "\r\n", "standard output");
        encoder.EncodeTextInto(bytes, text);
        WriteAll(output, text, "standard output");
        first = false;
    };
    for (;;) {
        const std::size_t got = input.Read(buffer.get(), kEncodePiece);
        std::string_view rest(buffer.get(), got);
        if (rest.empty() && !first)
            break;
        // A last piece of 46 to 63 bytes alone would be one line; in a longer text it is a line of
        // 45 bytes and one of the rest.
        if (lines && !first && rest.size() > TIdEncoderUUEBase::kLineBytes &&
            rest.size() <= TIdEncoderUUEBase::kOneLineMaxBytes) {
            put(rest.substr(0, TIdEncoderUUEBase::kLineBytes));
            rest.remove_prefix(TIdEncoderUUEBase::kLineBytes);
        }
        put(rest);
        if (got < kEncodePiece)
            break;
    }
    input.Finish();
}

void DecodeInPieces(TIdDecoder& decoder, TDecodingPieces pieces, TInput& input, TDecodedOutput& output) {
    std::string piece, carry;
    std::exception_ptr firstError;
    for (;;) {
        // The piece is what was carried, then a block of new input, in the piece's own buffer (fresh
        // memory costs more than copying what is carried). A block is at least as long as what was
        // carried: a long stretch without a cut is copied and searched a logarithmic number of
        // times, so it stays linear.
        piece.assign(carry);
        const std::size_t carried = piece.size();
        const std::size_t block = std::max(kDecodeBlock, carried);
        piece.resize(carried + block);
        const std::size_t got = input.Read(piece.data() + carried, block);
        piece.resize(carried + got);
        const bool last = got == 0;
        const std::size_t cut = last ? piece.size() : pieces.cut(piece);
        if (cut == 0 && !last) {
            if (pieces.shorten)
                pieces.shorten(piece);
            carry.swap(piece);
            continue;
        }
        carry.assign(piece, cut);
        piece.resize(cut);
        try {
            if (firstError && !last)
                continue; // the rest is only read, to learn whether the whole text's end fails
            // The last piece may hold the whole text's own error (Base64's uneven end), which comes
            // first.
            std::string decoded = decoder.DecodeText(std::move(piece));
            if (firstError)
                std::rethrow_exception(firstError);
            output.Keep(decoded);
            piece = std::move(decoded); // its buffer serves the next piece
        } catch (const EIdException&) {
            if (!firstError)
                firstError = std::current_exception();
            if (last) {
                output.Discard();
                input.Finish(); // a file that changed explains the error better than the error
                throw;
            }
        }
        if (last)
            break;
    }
    input.Finish();
    output.Commit();
}

void Encode(const MethodCoders& coders, TInput& input, int output) {
    switch (coders.encodePieces) {
    case TEncodePieces::kWholeGroups:
    case TEncodePieces::kWholeLines:
        return EncodeInPieces(*coders.encoder, coders.encodePieces == TEncodePieces::kWholeLines, input, output);
    case TEncodePieces::kEncoderStream: {
        // The encoder's own stream: its lines run on across every read.
        TInputStream source(input);
        TOutputStream dest(output);
        coders.encoder->EncodeToStream(source, kAllBytes, dest);
        return input.Finish();
    }
    }
    throw std::logic_error("an encoding without a piece rule");
}

void Decode(const MethodCoders& coders, TInput& input, int output) {
    const auto decoded = TDecodedOutput::For(output, input.RegularBytesLeft());
    if (coders.decodePieces.cut)
        return DecodeInPieces(*coders.decoder, coders.decodePieces, input, *decoded);
    decoded->Keep(coders.decoder->DecodeText(input.ReadAll()));
    decoded->Commit();
}
