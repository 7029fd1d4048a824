// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/GatheredGroups.h"
#include "codecs/IdCoder3to4.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UUE and XXE lines: a length character giving the number of data bytes (0 to 63), then the
// three-to-four groups of those bytes.
class TIdEncoderUUEBase : public TIdEncoder3to4 {
public:
    // A length character can count no more than 63 bytes; longer texts are cut into lines of 45
    // bytes, the customary line of these formats.
    static constexpr std::size_t kOneLineMaxBytes = 63;
    static constexpr std::size_t kLineBytes = 45;

    // Up to 63 bytes give one line. More give lines of 45 bytes each (the last holds the rest),
    // each formed as that one line, joined by CR LF, with no CR LF after the last.
    std::string Encode(TStream& source, std::int32_t count) override;
    void EncodeToStream(TStream& source, std::int32_t count, TStream& dest) override;
    void EncodeTextInto(std::string_view text, std::string& out) override;

protected:
    using TIdEncoder3to4::TIdEncoder3to4;

private:
    // Writes the line or lines of in[0, length) into out from position at, as WriteGroupsAt writes
    // groups, and returns the position after them.
    std::size_t WriteTextAt(const unsigned char* in, std::size_t length, std::string& out, std::size_t at) const;
    // Writes the lines of a block of in[0, length), length at most a block, each with its CR LF, to
    // out; returns their end.
    char* WriteBlockLines(const unsigned char* in, std::size_t length, char* out,
                          const ThreeToFourKernels::TKernel& kernel) const;
    // More than one line's bytes from source to dest, a block at a time.
    void EncodeLines(TStream& source, std::int64_t byteCount, TStream& dest);
};

class TIdDecoderUUEBase : public TIdDecoder4to3 {
public:
    // Decodes every line; lines end at CR LF, LF or CR. Blank lines (empty, or only spaces and TABs),
    // a line beginning with "begin " and a line reading "end" before trailing blanks are skipped.
    // Each other line yields the count its length character gives: groups missing at the line's end
    // are filled with the character for 0 and the pad positions with FillChar; characters after
    // them are ignored. Raises "Invalid character in DecodeToStream." for a length character, or a
    // character whose value reaches an output byte, outside the alphabet, placed on the first such
    // character in the text (a character the line lacks: on its length character); writes nothing
    // then, and otherwise all bytes with one write.
    void DecodeToStream(std::string text, TStream& dest) override;

protected:
    using TIdDecoder4to3::TIdDecoder4to3;

    // spacesAreZero: a space in a data line (length character included) stands for the backquote.
    void DecodeLines(std::string text, TStream& dest, bool spacesAreZero) const;

private:
    // The count a length character gives, kNotInAlphabet for one outside the alphabet.
    std::uint8_t LineByteCount(char lengthChar, bool spacesAreZero) const;
    void WriteLineGroups(std::string_view line, std::uint8_t count, bool spacesAreZero, char zero, char* groups) const;
    void DecodeGathered(std::string& buffer, TGatheredGroups& gathered) const;
    char ZeroCharacter() const;
};

// Value 0 is the backquote; 1 to 63 are the characters with codes 33 to 95.
inline constexpr std::string_view UueAlphabet = "`!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
static_assert(UueAlphabet.size() == 64);
inline constexpr TIdDecodeTable UueDecodeTable = MakeDecodeTable(UueAlphabet);

class TIdEncoderUUE : public TIdEncoderUUEBase {
public:
    explicit TIdEncoderUUE(TComponent* owner) : TIdEncoderUUEBase(owner, UueAlphabet, UueAlphabet[0]) {}
};

class TIdDecoderUUE : public TIdDecoderUUEBase {
public:
    explicit TIdDecoderUUE(TComponent* owner) : TIdDecoderUUEBase(owner, UueDecodeTable, '~') {}

    // Spaces count as backquotes (older encoders wrote a space for 0); framing lines are
    // recognised before that, on the line as it stands.
    void DecodeToStream(std::string text, TStream& dest) override;
};
