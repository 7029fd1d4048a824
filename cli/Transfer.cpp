// SPDX-License-Identifier: MIT
#include "cli/Transfer.h"

#include "cli/DecodedOutput.h"
#include "codecs/streaming/PieceDecoder.h"
#include "codecs/streaming/PieceEncoder.h"

#include <algorithm>
#include <exception>
#include <string>

namespace {

const std::string kOutputName = "standard output";

// Bytes read at a time: whole groups and whole 45-byte lines, and small enough for the cache.
constexpr std::size_t kEncodeBlock = 45 * 4096;
constexpr std::size_t kDecodeBlock = 256 * 1024;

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

void Encode(const MethodCoders& coders, TInput& input, int output) {
    TPieceEncoder encoder(*coders.encoder, coders.encodePieces,
                          [output](std::string_view text) { WriteAll(output, text, kOutputName); });
    // A short read has met the end (a terminal is not asked for a second end of input).
    for (std::size_t got = kEncodeBlock; got == kEncodeBlock;) {
        const std::span<char> room = encoder.Room(kEncodeBlock);
        got = input.Read(room.data(), room.size());
        encoder.Took(got);
    }
    encoder.End();
    input.Finish();
}

void Decode(const MethodCoders& coders, TInput& input, int output) {
    const auto decoded = TDecodedOutput::For(output, kHeldResultMemory);
    TPieceDecoder decoder(
        *coders.decoder, coders.decodePieces, [&decoded](std::string_view bytes) { decoded->Keep(bytes); }, kRunMemory);
    if (input.WatchedBytesLeft() >= 0)
        decoder.ExpectSize(static_cast<std::uint64_t>(input.WatchedBytesLeft()));
    bool ended = false;
    try {
        for (;;) {
            const std::span<char> room = decoder.Room(kDecodeBlock);
            const std::size_t got = input.Read(room.data(), room.size());
            if (got == 0)
                break;
            decoder.Took(got);
            // Every byte after the error counts, blanks too (an input of spaces may never end).
            if (decoder.ErrorWaits() &&
                input.BytesRead() - static_cast<std::int64_t>(decoder.WaitingErrorOffset()) > kReadPastWaitingError)
                decoder.RaiseWaitingError();
        }
        ended = true;
        decoder.End();
    } catch (const EIdException&) {
        // A file that changed explains the error better than the error.
        if (ended)
            input.Finish();
        else
            input.CheckUnchanged();
        RaiseCodecError(std::current_exception(), *decoded);
    }
    input.Finish();
    decoded->Commit();
}
