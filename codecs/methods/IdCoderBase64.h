// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder3to4.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The URL-safe alphabet of RFC 4648 section 5: "-" and "_" where MIME has "+" and "/".
inline constexpr std::string_view UrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
inline constexpr TIdDecodeTable UrlDecodeTable = MakeDecodeTable(UrlAlphabet);

enum class TBase64Alphabet { Mime, Url };

// How a Base64 text is written.
struct TBase64Form {
    TBase64Alphabet alphabet = TBase64Alphabet::Mime;
    bool padding = true;            // a short last group ends with "="
    std::size_t lineChars = 0;      // characters per line; 0 for one line
    std::string lineBreak = "\r\n"; // between lines, never after the last
};

// Base64 in any alphabet, with or without padding, in one line or in lines. In lines, the SIMD
// kernels put the breaks in among their steps' characters and write each line once; what they leave
// (a short tail, a shape they do not take) is copied out in lines from a small encoded block that
// stays in the cache.
class TIdEncoderBase64 : public TIdEncoder3to4 {
public:
    TIdEncoderBase64(TComponent* owner, TBase64Form form);

    // Raise as TIdEncoder3to4's do ("Uneven size in Encode." for a count that is not whole groups).
    std::string Encode(TStream& source, std::int32_t count) override;
    void EncodeToStream(TStream& source, std::int32_t count, TStream& dest) override;
    void EncodeTextInto(std::string_view text, std::string& out) override;

    const TBase64Form& Form() const { return m_form; }

    // The characters that length bytes encode to, line breaks included.
    std::size_t TextLength(std::size_t length) const;

    // Encodes text into out (which it replaces) as the going on of a line that already holds column
    // characters (0 to lineChars; any for one line), a line break first when that line is full, and
    // returns how many characters the last line then holds. A text cut after whole groups encodes
    // piece by piece to what EncodeText gives for the whole.
    std::size_t EncodeTextAfter(std::string_view text, std::size_t column, std::string& out);

private:
    std::size_t TextLengthAfter(std::size_t length, std::size_t column) const;

    class TLines;

    // Encodes in[0, length) (a short group only at its end) into out in lines, going on from the
    // lines' column, and returns the end of what it wrote.
    char* EncodeInLines(const unsigned char* in, std::size_t length, char* out, TLines& lines,
                        const ThreeToFourKernels::TKernel& kernel) const;

    TBase64Form m_form;
};

// What a Base64 decoder accepts besides the described decoder's text.
struct TBase64Reading {
    TBase64Alphabet alphabet = TBase64Alphabet::Mime;
    // The last group may lack its pads: 2 or 3 characters at the end are whole.
    bool padOptional = false;
    // Characters outside the alphabet (other than the pad and the blanks, which are skipped anyway)
    // are passed over instead of raising "Invalid character in DecodeToStream.".
    bool ignoreGarbage = false;
};

// Decodes as TIdDecoderMIME does (CR, LF, TAB and space skipped wherever they stand, errors placed),
// in the alphabet and with the leniencies of its reading. A single character left over at the end
// is always "Uneven size in DecodeToStream.".
class TIdDecoderBase64 : public TIdDecoder4to3 {
public:
    TIdDecoderBase64(TComponent* owner, TBase64Reading reading);

    void DecodeToStream(std::string text, TStream& dest) override;

    const TBase64Reading& Reading() const { return m_reading; }

    // With ignoreGarbage: turns every character that is neither in the alphabet, nor the pad, nor a
    // skipped blank into a space, which decoding skips; every character keeps its place. Without it,
    // changes nothing.
    void PassOverGarbage(std::span<char> text) const;

private:
    TBase64Reading m_reading;
};
