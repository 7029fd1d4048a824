// SPDX-License-Identifier: MIT
#include "codecs/methods/Base64Variants.h"

#include "codecs/methods/IdCoderBase64.h"
#include "codecs/methods/IdCoderMIME.h"

#include <stdexcept>

namespace {

// The variants in the order the dialog lists them; `name` is what FindBase64Variant matches, and
// `caption` is the dialog's UTF-8 text.
constexpr TBase64VariantInfo kVariants[] = {
    {TBase64Variant::Mime, "mime", "MIME (+/), одной строкой"},
    {TBase64Variant::Mime76, "mime76", "MIME (+/), строки по 76"},
    {TBase64Variant::Pem, "pem", "PEM (+/), строки по 64"},
    {TBase64Variant::Url, "url", "URL (-_), без «=»"},
    {TBase64Variant::UrlPadded, "url-padded", "URL (-_), с «=»"},
};

} // namespace

std::span<const TBase64VariantInfo> Base64Variants() {
    return kVariants;
}

// Linear search by exact, case-sensitive comparison, so "MIME" does not find "mime"; an unknown
// name gives nullptr rather than an exception.
const TBase64VariantInfo* FindBase64Variant(std::string_view name) {
    for (const TBase64VariantInfo& info : kVariants)
        if (info.name == name)
            return &info;
    return nullptr;
}

// Every enumerator has an entry, so the throw is reached only for a value cast from outside the
// enumeration.
const TBase64VariantInfo& Base64VariantInfo(TBase64Variant variant) {
    for (const TBase64VariantInfo& info : kVariants)
        if (info.variant == variant)
            return info;
    throw std::invalid_argument("not a Base64 variant");
}

// Mime uses its own encoder class; the other variants share TIdEncoderBase64, and the options each
// one leaves unnamed keep their defaults.
TIdEncoder* NewBase64Encoder(TBase64Variant variant, TComponent* owner) {
    switch (variant) {
    case TBase64Variant::Mime:
        return new TIdEncoderMIME(owner);
    case TBase64Variant::Mime76:
        return new TIdEncoderBase64(owner, {.lineChars = 76});
    case TBase64Variant::Pem:
        return new TIdEncoderBase64(owner, {.lineChars = 64});
    case TBase64Variant::Url:
        return new TIdEncoderBase64(owner, {.alphabet = TBase64Alphabet::Url, .padding = false});
    case TBase64Variant::UrlPadded:
        return new TIdEncoderBase64(owner, {.alphabet = TBase64Alphabet::Url});
    }
    throw std::invalid_argument("not a Base64 variant");
}

// The three "+/" variants get one decoder, so the line width they were written with is not checked
// when decoding.
TIdDecoder* NewBase64Decoder(TBase64Variant variant, TComponent* owner) {
    switch (variant) {
    case TBase64Variant::Mime:
    case TBase64Variant::Mime76:
    case TBase64Variant::Pem:
        return new TIdDecoderMIME(owner);
    case TBase64Variant::Url:
    case TBase64Variant::UrlPadded:
        return new TIdDecoderBase64(owner, {.alphabet = TBase64Alphabet::Url, .padOptional = true});
    }
    throw std::invalid_argument("not a Base64 variant");
}
