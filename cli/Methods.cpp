// SPDX-License-Identifier: MIT
#include "cli/Methods.h"

#include "codecs/IdCoderMIME.h"
#include "codecs/IdCoderQuotedPrintable.h"
#include "codecs/IdCoderUUE.h"
#include "codecs/IdCoderXXE.h"

#include <stdexcept>
#include <string>

namespace {

// One row of the method table: the name the command line accepts, how encoding goes piece by
// piece, and a factory that builds the coders from the row itself.
struct Method {
    std::string_view name;
    TEncodePieces encodePieces;
    MethodCoders (*make)(const Method& method);
};

// Each coder is built with nullptr as its only constructor argument, and the row's name and
// encoding rule are copied into the result.
template <class Encoder, class Decoder> MethodCoders Make(const Method& method) {
    return {method.name, method.encodePieces, std::make_unique<Encoder>(nullptr), std::make_unique<Decoder>(nullptr)};
}

// FindMethod scans these rows in order and returns the first whose name matches exactly; matching
// is case-sensitive, so "Base64" is not found.
constexpr Method kMethods[] = {
    {"base64", TEncodePieces::kWholeGroups, Make<TIdEncoderMIME, TIdDecoderMIME>},
    {"uue", TEncodePieces::kWholeLines, Make<TIdEncoderUUE, TIdDecoderUUE>},
    {"xxe", TEncodePieces::kWholeLines, Make<TIdEncoderXXE, TIdDecoderXXE>},
    {"qp", TEncodePieces::kEncoderStream, Make<TIdEncoderQuotedPrintable, TIdDecoderQuotedPrintable>},
};

const Method* FindMethod(std::string_view name) {
    for (const Method& method : kMethods)
        if (method.name == name)
            return &method;
    return nullptr;
}

} // namespace

// Known exactly when FindMethod finds a row, so a name accepted here never makes MakeMethodCoders
// throw.
bool IsKnownMethod(std::string_view name) {
    return FindMethod(name) != nullptr;
}

MethodCoders MakeMethodCoders(std::string_view name) {
    const Method* method = FindMethod(name);
    // The message quotes the rejected name, for example unknown method "b64".
    if (!method)
        throw std::invalid_argument("unknown method \"" + std::string(name) + "\"");
    return method->make(*method);
}
