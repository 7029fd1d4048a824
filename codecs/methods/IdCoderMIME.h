// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder3to4.h"

#include <string_view>

inline constexpr std::string_view MimeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
inline constexpr TIdDecodeTable MimeDecodeTable = MakeDecodeTable(MimeAlphabet);

class TIdEncoderMIME : public TIdEncoder3to4 {
public:
    explicit TIdEncoderMIME(TComponent* owner) : TIdEncoder3to4(owner, MimeAlphabet, '=') {}
};

class TIdDecoderMIME : public TIdDecoder4to3 {
public:
    explicit TIdDecoderMIME(TComponent* owner) : TIdDecoder4to3(owner, MimeDecodeTable, '=') {}

    // MIME text comes broken into lines: CR, LF, TAB and space are skipped wherever they stand,
    // and only the remaining characters are grouped and counted.
    void DecodeToStream(std::string text, TStream& dest) override;
};
