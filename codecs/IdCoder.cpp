// SPDX-License-Identifier: MIT
#include "codecs/IdCoder.h"

#include <algorithm>
#include <utility>

std::int64_t BytesToEncode(const TStream& source, std::int32_t count) {
    const std::int64_t remaining = source.Size() - source.Position();
    // Clamps to 0 because the position can be past the end. Example: size 10, position 4, count 3
    // gives min(3, 6) = 3, and kAllBytes gives all 6.
    return std::max<std::int64_t>(0, count == kAllBytes ? remaining : std::min<std::int64_t>(count, remaining));
}

std::string TIdEncoder::EncodeText(std::string_view text) {
    std::string out;
    EncodeTextInto(text, out);
    return out;
}

void TIdEncoder::EncodeTextInto(std::string_view text, std::string& out) {
    TIdReadMemoryStream stream;
    // The stream points at text's own bytes, so Encode reads them in place and text must stay
    // alive until it returns.
    stream.AttachMemory(text.data(), static_cast<std::int64_t>(text.size()));
    out = Encode(stream, kAllBytes);
}

std::string TIdDecoder::DecodeText(std::string text) {
    TStringStream stream;
    DecodeToStream(std::move(text), stream);
    return stream.TakeDataString();
}

void TIdReadMemoryStream::AttachMemory(const void* memory, std::int64_t size) {
    SetPointer(memory, size);
    // Restarting at 0 makes Encode take the text from its first byte.
    SetPosition(0);
}

std::int64_t TIdReadMemoryStream::Write(const void*, std::int64_t) {
    // Returning 0 reports that no byte was stored.
    return 0;
}
