// SPDX-License-Identifier: MIT
#include "Methods.h"

#include "IdCoderMIME.h"

bool IsKnownMethod(std::string_view name) {
    return name == "base64" || name == "uue" || name == "xxe" || name == "qp";
}

MethodCoders MakeMethodCoders(std::string_view name) {
    if (name == "base64")
        return {std::make_unique<TIdEncoderMIME>(nullptr), std::make_unique<TIdDecoderMIME>(nullptr)};
    return {};
}
