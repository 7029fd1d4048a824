// SPDX-License-Identifier: MIT
// libFuzzer target for one coder. Built once per method and direction:
//   VODUVI_FUZZ_METHOD  the method name ("base64", "uue", "xxe", "qp")
//   VODUVI_FUZZ_ENCODE  1: every input must survive encode then decode unchanged;
//                       0: decoding any input either succeeds or raises EIdException placed
//                          within the input; sanitizers catch the rest.
// Both ways, the input also passes through the piece coders in blocks whose sizes the input's own
// bytes choose, and must come out as the whole text's coding (or, decoding, with the same error at
// the same place).
#include "codecs/catalogue/MethodCatalogue.h"
#include "codecs/streaming/PieceDecoder.h"
#include "codecs/streaming/PieceEncoder.h"
#include "codecs/streaming/TextPlace.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const MethodCoders& Coders() {
    static const MethodCoders coders = MakeMethodCoders(VODUVI_FUZZ_METHOD);
    return coders;
}

// The length of the next block: 1 to 64 bytes, or 1 to 4096 after a byte with its top bit set, so
// that small inputs are cut in many places and larger ones still pass in a few blocks.
std::size_t NextBlock(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[(at * 31) % text.size()]);
    return byte & 0x80 ? 1 + (static_cast<std::size_t>(byte) * 37) % 4096 : 1 + byte % 64;
}

// Hands text to coder (a TPieceEncoder or TPieceDecoder) in blocks, then a read that finds the end.
template <class PieceCoder> void Feed(PieceCoder& coder, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(NextBlock(text, at), text.size() - at);
        std::copy_n(text.data() + at, length, coder.Room(length).data());
        coder.Took(length);
        at += length;
    }
    coder.Room(1);
    coder.End();
}

#if VODUVI_FUZZ_ENCODE
std::string EncodeInPieces(const std::string& text) {
    std::string encoded;
    TPieceEncoder encoder(*Coders().encoder, Coders().encodePieces, [&](std::string_view part) { encoded += part; });
    Feed(encoder, text);
    return encoded;
}
#endif

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const MethodCoders& coders = Coders();
#if VODUVI_FUZZ_ENCODE
    const std::string encoded = coders.encoder->EncodeText(input);
    if (coders.decoder->DecodeText(encoded) != input || EncodeInPieces(input) != encoded)
        std::abort();
#else
    std::string whole;
    std::int64_t errorAt = -1, errorLength = 0;
    try {
        whole = coders.decoder->DecodeText(input);
    } catch (const EIdException& e) {
        if (!e.HasPlace() || e.Length() < 1 || e.Offset() + e.Length() > static_cast<std::int64_t>(size))
            std::abort();
        errorAt = e.Offset();
        errorLength = e.Length();
    }
    std::string pieces;
    TPieceDecoder decoder(
        *coders.decoder, coders.decodePieces, [&](std::string_view part) { pieces += part; }, 4096);
    try {
        Feed(decoder, input);
        if (errorAt >= 0 || pieces != whole)
            std::abort();
    } catch (const ECodecErrorAt& e) {
        if (e.Offset() != errorAt || e.Length() != errorLength)
            std::abort();
    }
#endif
    return 0;
}
