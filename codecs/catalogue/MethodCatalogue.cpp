// SPDX-License-Identifier: MIT
#include "codecs/catalogue/MethodCatalogue.h"

#include "codecs/methods/IdCoderBase64.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/NameQuoting.h"

#include <stdexcept>
#include <string>

namespace {

// The choices are taken only so that this fits TCatalogueMethod::make. When the method's cut only
// holds between single bytes and the active code page has lead bytes, the pieces fall back to the
// defaults, keeping only neverFails, so the text decodes at once.
template <class Encoder, class Decoder> MethodCoders Make(const TCatalogueMethod& method, const TBase64Choices&) {
    TDecodingPieces pieces = method.decodePieces;
    if (method.cutsBetweenSingleBytes && AnsiCodePage::Active().HasLeadBytes())
        pieces = {.neverFails = pieces.neverFails};
    return {method.name, method.encodePieces, pieces, std::make_unique<Encoder>(nullptr),
            std::make_unique<Decoder>(nullptr)};
}

// Shared by base64 and base64url; MakeBase64 then sets passOverGarbage from the choices.
constexpr TDecodingPieces kBase64Pieces{
    .cut = Base64Cut, .shorten = DropSkippedBlanks, .complete = Base64Completion, .endErrorFirst = true};

// The only form for which base64 gets TIdEncoderMIME: padded and on one line.
bool EncodesAsDescribed(const TBase64Choices& choices) {
    return choices.padding && choices.wrap == 0;
}

MethodCoders MakeBase64(const TCatalogueMethod& method, const TBase64Choices& choices) {
    const bool url = method.name == "base64url";
    const TBase64Alphabet alphabet = url ? TBase64Alphabet::Url : TBase64Alphabet::Mime;
    MethodCoders coders{method.name, method.encodePieces, method.decodePieces, nullptr, nullptr};
    // base64url always takes TIdEncoderBase64, as does base64 with no padding or a wrap, since
    // that encoder carries the alphabet, padding, wrap and line break itself.
    if (!url && EncodesAsDescribed(choices))
        coders.encoder = std::make_unique<TIdEncoderMIME>(nullptr);
    else
        coders.encoder = std::make_unique<TIdEncoderBase64>(
            nullptr, TBase64Form{alphabet, choices.padding, choices.wrap, choices.lineBreak});
    // A wrap above 0 replaces the method's kWholeGroups piece rule with whole Base64 lines.
    if (choices.wrap > 0)
        coders.encodePieces = TEncodingPieces::kWholeBase64Lines;
    // TIdDecoderMIME serves only base64 that does not pass over garbage; TIdDecoderBase64 gets the
    // alphabet, the url flag and ignoreGarbage.
    if (!url && !choices.ignoreGarbage)
        coders.decoder = std::make_unique<TIdDecoderMIME>(nullptr);
    else
        coders.decoder =
            std::make_unique<TIdDecoderBase64>(nullptr, TBase64Reading{alphabet, url, choices.ignoreGarbage});
    coders.decodePieces.passOverGarbage = choices.ignoreGarbage;
    return coders;
}

// Shared by uue and xxe: a cut at line ends, with the open last line shortened or taken as
// settled.
constexpr TDecodingPieces kLinePieces{.cut = LineCut, .shorten = ShortenOpenLine, .settled = IsSettledOpenLine};

// base64url and header hold 0 for both codes, so the window cannot select them; header has no
// make, so MakeMethodCoders rejects it.
constexpr TCatalogueMethod kMethods[] = {
    {.name = "base64",
     .encodeCode = 1,
     .decodeCode = 11,
     .readsEncodedWords = true,
     .decodePieces = kBase64Pieces,
     .make = MakeBase64},
    {.name = "base64url", .decodePieces = kBase64Pieces, .make = MakeBase64},
    {.name = "uue",
     .encodeCode = 2,
     .decodeCode = 12,
     .encodePieces = TEncodingPieces::kWholeLines,
     .decodePieces = kLinePieces,
     .make = Make<TIdEncoderUUE, TIdDecoderUUE>},
    {.name = "xxe",
     .encodeCode = 3,
     .decodeCode = 13,
     .encodePieces = TEncodingPieces::kWholeLines,
     .decodePieces = kLinePieces,
     .make = Make<TIdEncoderXXE, TIdDecoderXXE>},
    {.name = "qp",
     .encodeCode = 4,
     .decodeCode = 14,
     .readsEncodedWords = true,
     .encodePieces = TEncodingPieces::kRunningLines,
     .decodePieces = {.cut = QuotedPrintableCut, .blankRuns = true, .neverFails = true, .goesOn = 'x'},
     .cutsBetweenSingleBytes = true,
     .make = Make<TIdEncoderQuotedPrintable, TIdDecoderQuotedPrintable>},
    {.name = "header"},
};

} // namespace

std::span<const TCatalogueMethod> MethodCatalogue() {
    return kMethods;
}

// Exact, case-sensitive match; each name appears once, so the first match is the only one.
const TCatalogueMethod* FindMethod(std::string_view name) {
    for (const TCatalogueMethod& method : kMethods)
        if (method.name == name)
            return &method;
    return nullptr;
}

const TCatalogueMethod* FindWindowMethod(std::int32_t code) {
    // Needed first: base64url and header hold 0 for both codes, so without this a code of 0 would
    // return base64url.
    if (code == 0)
        return nullptr;
    for (const TCatalogueMethod& method : kMethods)
        if (method.encodeCode == code || method.decodeCode == code)
            return &method;
    return nullptr;
}

bool IsBase64Method(std::string_view name) {
    return name == "base64" || name == "base64url";
}

// A choice counts as made when it differs from a default-built TBase64Choices. For example, uue
// with wrap 76 throws, while uue with every default passes through to Make.
MethodCoders MakeMethodCoders(std::string_view name, const TBase64Choices& choices) {
    const TCatalogueMethod* method = FindMethod(name);
    if (!method || !method->make)
        throw std::invalid_argument("unknown method " + DoubleQuotedName(name));
    const TBase64Choices defaults;
    const bool chosen =
        !choices.padding || choices.wrap != 0 || choices.lineBreak != defaults.lineBreak || choices.ignoreGarbage;
    if (chosen && !IsBase64Method(name))
        throw std::invalid_argument("Base64's choices for method " + DoubleQuotedName(name));
    return method->make(*method, choices);
}
