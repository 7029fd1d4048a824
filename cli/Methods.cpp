// SPDX-License-Identifier: MIT
#include "Methods.h"

#include "IdCoderMIME.h"
#include "IdCoderQuotedPrintable.h"
#include "IdCoderUUE.h"
#include "IdCoderXXE.h"

#include <stdexcept>
#include <string>

namespace {

template <class Encoder, class Decoder> MethodCoders Make() {
    return {std::make_unique<Encoder>(nullptr), std::make_unique<Decoder>(nullptr)};
}

struct Method {
    std::string_view name;
    MethodCoders (*make)();
};

constexpr Method kMethods[] = {
    {"base64", Make<TIdEncoderMIME, TIdDecoderMIME>},
    {"uue", Make<TIdEncoderUUE, TIdDecoderUUE>},
    {"xxe", Make<TIdEncoderXXE, TIdDecoderXXE>},
    {"qp", Make<TIdEncoderQuotedPrintable, TIdDecoderQuotedPrintable>},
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
        throw std::invalid_argument("unknown method \"" + std::string(name) + "\"");
    return method->make();
}
