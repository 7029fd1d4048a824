// SPDX-License-Identifier: MIT
#include "cli/Pieces.h"

#include "cli/PieceDecoder.h"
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

namespace {

// A run of blanks and line breaks in quoted-printable text is held in memory up to this size.
constexpr std::size_t kRunMemory = std::size_t{1} << 20;

// Raises error, as it was raised, after output has taken back what it wrote, or together with what
// stays there.
[[noreturn]] void RaiseCodecError(const std::exception_ptr& error, TDecodedOutput& output) {
    try {
        output.Discard();
    } catch (const ESystemError& notTakenBack) {
        throw ECodecErrorLeftOutput(error, notTakenBack.what());
    }
    std::rethrow_exception(error);
}

} // namespace

void DecodeInPieces(TIdDecoder& decoder, TDecodingPieces pieces, TInput& input, TDecodedOutput& output) {
    TPieceDecoder pieceDecoder(
        decoder, pieces, [&output](std::string_view decoded) { output.Keep(decoded); }, kRunMemory);
    bool ended = false;
    try {
        std::int64_t errorMetAt = -1;
        for (;;) {
            const std::size_t block = std::max(kDecodeBlock, pieceDecoder.Carried());
            const std::size_t got = input.Read(pieceDecoder.Room(block), block);
            if (got == 0)
                break;
            pieceDecoder.Took(got);
            if (!pieceDecoder.ErrorWaits())
                continue;
            if (errorMetAt < 0)
                errorMetAt = input.BytesRead();
            if (input.BytesRead() - errorMetAt > kReadPastWaitingError)
                pieceDecoder.RaiseWaitingError();
        }
        ended = true;
        pieceDecoder.End();
    } catch (const EIdException&) {
        // A file that changed explains the error better than the error.
        if (ended)
            input.Finish();
        else
            input.CheckUnchanged();
        RaiseCodecError(std::current_exception(), output);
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
    const auto decoded = TDecodedOutput::For(output, kHeldResultMemory);
    if (coders.decodePieces.cut)
        return DecodeInPieces(*coders.decoder, coders.decodePieces, input, *decoded);
    decoded->Keep(coders.decoder->DecodeText(input.ReadAll()));
    decoded->Commit();
}
