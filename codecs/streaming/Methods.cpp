// SPDX-License-Identifier: MIT
#include "codecs/streaming/Methods.h"

#include "codecs/IdCoderMIME.h"
#include "codecs/IdCoderQuotedPrintable.h"
#include "codecs/IdCoderUUE.h"
#include "codecs/IdCoderXXE.h"
#include "core/AnsiCodePage.h"
#include "core/NameQuoting.h"

#include <stdexcept>
#include <string>

namespace {

struct Method {
    std::string_view name;
    TEncodingPieces encodePieces;
    TDecodingPieces decodePieces;
    bool cutsBetweenSingleBytes; // the decoding cut only holds on a single-byte code page
    MethodCoders (*make)(const Method& method);
};

template <class Encoder, class Decoder> MethodCoders Make(const Method& method) {
    TDecodingPieces pieces = method.decodePieces;
    if (method.cutsBetweenSingleBytes && AnsiCodePage::Active().HasLeadBytes())
        pieces = {.neverFails = pieces.neverFails};
    return {method.name, method.encodePieces, pieces, std::make_unique<Encoder>(nullptr),
            std::make_unique<Decoder>(nullptr)};
}

constexpr Method kMethods[] = {
    {"base64",
     TEncodingPieces::kWholeGroups,
     {.cut = Base64Cut, .shorten = DropSkippedBlanks, .complete = Base64Completion, .endErrorFirst = true},
     false,
     Make<TIdEncoderMIME, TIdDecoderMIME>},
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

MethodCoders MakeMethodCoders(std::string_view name) {
    const Method* method = FindMethod(name);
    if (!method)
        throw std::invalid_argument("unknown method " + DoubleQuotedName(name));
    return method->make(*method);
}
