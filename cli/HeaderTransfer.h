// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Input.h"
#include "core/text/AnsiCodePage.h"

// `decode header` and `encode header`: the input through the encoded words' coders
// (codecs/methods/EncodedWords.h, codecs/methods/EncodedWordsEncoder.h) to standard output a block
// at a time, the output held or cut back as decoding's is (TDecodedOutput), so that an error writes
// nothing. The error raises as ECodecErrorAt, placed in the input.

// The code page of header text: the one --codepage or VODUVI_CODEPAGE names when named is true;
// else for decoding the locale's character set (LC_ALL, LC_CTYPE, LANG), as other Unix tools write
// text, and for encoding UTF-8, the charset that every mail reader knows.
AnsiCodePage HeaderCodePage(bool named, bool encode);

void DecodeHeaders(const AnsiCodePage& page, TInput& input, int output);
void EncodeHeader(const AnsiCodePage& page, TInput& input, int output);
