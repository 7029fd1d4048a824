// SPDX-License-Identifier: MIT
#include "codecs/streaming/Methods.h"

#include "codecs/IdCoderBase64.h"
#include "codecs/IdCoderMIME.h"
#include "codecs/IdCoderQuotedPrintable.h"
#include "codecs/IdCoderUUE.h"
#include "codecs/IdCoderXXE.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/NameQuoting.h"

#include <stdexcept>
#include <string>

namespace {

// One row of kMethods: a name, its default piece rules for both directions, and the function that
// builds its coders.
struct Method {
    std::string_view name;
    TEncodingPieces encodePieces;
    TDecodingPieces decodePieces;
    bool cutsBetweenSingleBytes; // the decoding cut only holds on a single-byte code page
    MethodCoders (*make)(const Method& method, const TBase64Choices& choices);
};

// Builds the method's own encoder and decoder with no owner and ignores the Base64 choices. Where
// the method cuts between single bytes and the active code page has lead bytes, the decoding rules
// shrink to neverFails alone, so no cut is made.
template <class Encoder, class Decoder> MethodCoders Make(const Method& method, const TBase64Choices&) {
    TDecodingPieces pieces = method.decodePieces;
    if (method.cutsBetweenSingleBytes && AnsiCodePage::Active().HasLeadBytes())
        pieces = {.neverFails = pieces.neverFails};
    return {method.name, method.encodePieces, pieces, std::make_unique<Encoder>(nullptr),
            std::make_unique<Decoder>(nullptr)};
}

constexpr TDecodingPieces kBase64Pieces{
    .cut = Base64Cut, .shorten = DropSkippedBlanks, .complete = Base64Completion, .endErrorFirst = true};

// The form TIdEncoderMIME writes: padded and on one line.
bool EncodesAsDescribed(const TBase64Choices& choices) {
    return choices.padding && choices.wrap == 0;
}

// base64 in the described form keeps the MIME coders. Any other choice, or base64url, gets the
// configurable Base64 coders with the chosen alphabet.
MethodCoders MakeBase64(const Method& method, const TBase64Choices& choices) {
    const bool url = method.name == "base64url";
    const TBase64Alphabet alphabet = url ? TBase64Alphabet::Url : TBase64Alphabet::Mime;
    MethodCoders coders{method.name, method.encodePieces, method.decodePieces, nullptr, nullptr};
    if (!url && EncodesAsDescribed(choices))
        coders.encoder = std::make_unique<TIdEncoderMIME>(nullptr);
    else
        coders.encoder = std::make_unique<TIdEncoderBase64>(
            nullptr, TBase64Form{alphabet, choices.padding, choices.wrap, choices.lineBreak});
    // Wrapped output is pieced in whole lines rather than whole groups.
    if (choices.wrap > 0)
        coders.encodePieces = TEncodingPieces::kWholeBase64Lines;
    if (!url && !choices.ignoreGarbage)
        coders.decoder = std::make_unique<TIdDecoderMIME>(nullptr);
    else
        coders.decoder =
            std::make_unique<TIdDecoderBase64>(nullptr, TBase64Reading{alphabet, url, choices.ignoreGarbage});
    // The decoding rules pass over garbage exactly when the decoder does.
    coders.decodePieces.passOverGarbage = choices.ignoreGarbage;
    return coders;
}

// FindMethod takes the first row whose name matches, so names must not repeat.
constexpr Method kMethods[] = {
    {"base64", TEncodingPieces::kWholeGroups, kBase64Pieces, false, MakeBase64},
    {"base64url", TEncodingPieces::kWholeGroups, kBase64Pieces, false, MakeBase64},
    {"uue",
     TEncodingPieces::kWholeLines,
     {.cut = LineCut, .shorten = ShortenOpenLine, .settled = IsSettledOpenLine},
     false,
     Make<TIdEncoderUUE, TIdDecoderUUE>},
    {"xxe",
     TEncodingPieces::kWholeLines,
     {.cut = LineCut, .shorten = ShortenOpenLine, .settled = IsSettledOpenLine},
     false,
     Make<TIdEncoderXXE, TIdDecoderXXE>},
    {"qp",
     TEncodingPieces::kRunningLines,
     {.cut = QuotedPrintableCut, .blankRuns = true, .neverFails = true, .goesOn = 'x'},
     true,
     Make<TIdEncoderQuotedPrintable, TIdDecoderQuotedPrintable>},
};

// A linear search of the table, giving nullptr for an unknown name.
const Method* FindMethod(std::string_view name) {
    for (const Method& method : kMethods)
        if (method.name == name)
            return &method;
    return nullptr;
}

} // namespace

bool IsKnownMethod(std::string_view name) {
    return FindMethod(name) != nullptr;
}

bool IsBase64Method(std::string_view name) {
    return name == "base64" || name == "base64url";
}

MethodCoders MakeMethodCoders(std::string_view name, const TBase64Choices& choices) {
    const Method* method = FindMethod(name);
    if (!method)
        throw std::invalid_argument("unknown method " + DoubleQuotedName(name));
    // Any field that differs from a default-constructed TBase64Choices counts as chosen, for
    // example wrap 76 or lineBreak "\n".
    const TBase64Choices defaults;
    const bool chosen =
        !choices.padding || choices.wrap != 0 || choices.lineBreak != defaults.lineBreak || choices.ignoreGarbage;
    // Methods other than Base64's take only the defaults. The check comes before make, so nothing
    // is built when it fails.
    if (chosen && !IsBase64Method(name))
        throw std::invalid_argument("Base64's choices for method " + DoubleQuotedName(name));
    return method->make(*method, choices);
}
