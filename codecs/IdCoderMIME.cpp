// SPDX-License-Identifier: MIT
#include "IdCoderMIME.h"

#include <algorithm>
#include <utility>

namespace {

bool IsSkippedBlank(char c) {
    return c == '\r' || c == '\n' || c == '\t' || c == ' ';
}

} // namespace

void TIdDecoderMIME::DecodeToStream(std::string text, TStream& dest) {
    // Blanks go before the base decoder checks for a multiple of 4, so line-broken text decodes.
    text.erase(std::remove_if(text.begin(), text.end(), IsSkippedBlank), text.end());
    TIdDecoder4to3::DecodeToStream(std::move(text), dest);
}
