// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"

#include <span>
#include <string_view>

// The forms of Base64 that method 1 may use, in the order the settings dialog lists them. Mime is
// the described coder (TIdEncoderMIME, TIdDecoderMIME) and the default.
enum class TBase64Variant { Mime, Mime76, Pem, Url, UrlPadded };

struct TBase64VariantInfo {
    TBase64Variant variant;
    std::string_view name;    // for `voduvi --base64 NAME`
    std::string_view caption; // the dialog's item, UTF-8
};

// Every variant, in the dialog's order.
std::span<const TBase64VariantInfo> Base64Variants();

// The variant of that name, or nullptr for an unknown name.
const TBase64VariantInfo* FindBase64Variant(std::string_view name);

const TBase64VariantInfo& Base64VariantInfo(TBase64Variant variant);

// A new encoder and decoder of the variant, owned by owner (by the caller when owner is nullptr).
// Encoding: Mime in one line with padding, Mime76 and Pem in lines of 76 and 64 characters joined
// by CR LF (none after the last), Url without padding, UrlPadded with it. Decoding: the MIME
// variants as TIdDecoderMIME; the URL ones in the URL alphabet with padding optional ("+" and "/"
// are invalid characters), each skipping CR, LF, TAB and space as the MIME decoder does.
TIdEncoder* NewBase64Encoder(TBase64Variant variant, TComponent* owner);
TIdDecoder* NewBase64Decoder(TBase64Variant variant, TComponent* owner);
