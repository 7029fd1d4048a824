// SPDX-License-Identifier: MIT
#pragma once

#include "IdCoder.h"

#include <memory>
#include <string_view>

// The coders the command line offers, by the method names it accepts.
enum class Direction { Encode, Decode };

struct MethodCoders {
    std::unique_ptr<TIdEncoder> encoder;
    std::unique_ptr<TIdDecoder> decoder;
};

// Whether name is a method the command line knows at all.
bool IsKnownMethod(std::string_view name);

// The method's coders with their class defaults; empty pointers for a method not built yet.
MethodCoders MakeMethodCoders(std::string_view name);
