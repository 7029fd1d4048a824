// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/methods/IdCoderUUE.h"

#include <string_view>

inline constexpr std::string_view XxeAlphabet = "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(XxeAlphabet.size() == 64);
inline constexpr TIdDecodeTable XxeDecodeTable = MakeDecodeTable(XxeAlphabet);

class TIdEncoderXXE : public TIdEncoderUUEBase {
public:
    explicit TIdEncoderXXE(TComponent* owner) : TIdEncoderUUEBase(owner, XxeAlphabet, XxeAlphabet[0]) {}
};

// A space in an XXE text is an ordinary character outside the alphabet.
class TIdDecoderXXE : public TIdDecoderUUEBase {
public:
    explicit TIdDecoderXXE(TComponent* owner) : TIdDecoderUUEBase(owner, XxeDecodeTable, '~') {}
};
