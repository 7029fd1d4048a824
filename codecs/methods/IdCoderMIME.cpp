// SPDX-License-Identifier: MIT
#include "codecs/methods/IdCoderMIME.h"

#include <utility>

void TIdDecoderMIME::DecodeToStream(std::string text, TStream& dest) {
    // The text arrives by value, so this decoder owns its buffer and may rewrite it while
    // decoding.
    const std::size_t produced = DecodeInPlaceSkippingBlanks(text.data(), text.size());
    WriteDecoded(std::move(text), produced, dest);
}
