// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/IdCoder.h"
#include "codecs/kernels/ThreeToFourKernels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Entries for the character codes 1 to 127, in that order: the character's 6-bit value in an
// alphabet, or 255 when the alphabet lacks it. Code 0 and codes 128 to 255 have no entry and count
// as outside the alphabet.
using TIdDecodeTable = std::array<std::uint8_t, 127>;

inline constexpr std::uint8_t kNotInAlphabet = 255;

// What DecodeInPlaceSkippingBlanks skips (and Base64 decoding, with it).
using ThreeToFourKernels::IsSkippedBlank;

// Every three bytes become four characters of a 64-character alphabet.
class TIdEncoder3to4 : public TIdEncoder {
public:
    // Raises "Uneven size in Encode." before reading when count is neither kAllBytes nor a
    // multiple of 3. Never inserts line breaks. Reads a stream that holds its bytes in memory in
    // place, and uses the processor's fast path for any alphabet.
    std::string Encode(TStream& source, std::int32_t count) override;
    void EncodeToStream(TStream& source, std::int32_t count, TStream& dest) override;
    void EncodeTextInto(std::string_view text, std::string& out) override;

    std::array<char, 4> EncodeGroup(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) const;

    // The characters that length bytes encode to, short last group included.
    static constexpr std::size_t EncodedLength(std::size_t length) { return (length + 2) / 3 * 4; }

    const std::string& CodingTable() const { return m_codingTable; }
    char FillChar() const { return m_fillChar; }
    void SetFillChar(char fillChar) { m_fillChar = fillChar; }

protected:
    TIdEncoder3to4(TComponent* owner, std::string_view alphabet, char fillChar);

    // Raises "Uneven size in Encode." when count is neither kAllBytes nor a multiple of 3.
    static void CheckWholeGroups(std::int32_t count);

    // Encodes in[0, length) to out, a short last group padded with FillChar, and returns the
    // characters written: EncodedLength(length). kernel: ThreeToFourKernels::ActiveKernel(), asked once
    // by the caller.
    std::size_t EncodeBytes(const unsigned char* in, std::size_t length, char* out,
                            const ThreeToFourKernels::TKernel& kernel) const;

    // Writes the groups of in[0, length) into out from position at, encoding straight into it, and
    // returns the position after them. Characters of out in the way are overwritten, and out grows
    // where it is too short but is never cut.
    std::size_t WriteGroupsAt(const unsigned char* in, std::size_t length, std::string& out, std::size_t at) const;

    // Makes out at least size characters long and returns its data. What out held stays; the
    // characters it gains are unset, and the caller must write every one of them.
    static char* Lengthen(std::string& out, std::size_t size);

    // The groups of the bytes Encode would take, with no line breaks, and the text of them.
    void WriteGroups(TStream& source, std::int32_t count, TStream& dest) const;

    // Hands encode the bytes Encode would take, in blocks of at most blockBytes (a multiple of 3,
    // so only the last block can end in a short group): in place where the source holds them in
    // memory, else read into copy (blockBytes long).
    static void ForEachSourceBlock(TStream& source, std::int32_t count, std::size_t blockBytes, unsigned char* copy,
                                   const std::function<void(const unsigned char*, std::size_t)>& encode);
    std::string GroupsText(TStream& source, std::int32_t count) const;

private:
    std::string m_codingTable;
    char m_fillChar;
};

// Every four characters become three bytes; a pad character in position 3 or 4 shortens its group.
class TIdDecoder4to3 : public TIdDecoder {
public:
    // Raises "Uneven size in DecodeToStream." when the length is not a multiple of 4 (placed on
    // the characters past the last group of four), and "Invalid character in DecodeToStream." when
    // a character outside the alphabet would reach an output byte (placed on the first such
    // character of the first group that has one); writes nothing in either case.
    void DecodeToStream(std::string text, TStream& dest) override;

    std::array<std::uint8_t, 3> DecodeGroup(char c1, char c2, char c3, char c4) const;

    static constexpr void BuildDecodeTable(std::string_view alphabet, TIdDecodeTable& table) {
        table.fill(kNotInAlphabet);
        for (std::size_t i = 0; i < alphabet.size(); ++i) {
            const auto code = static_cast<unsigned char>(alphabet[i]);
            if (code >= 1 && code <= 127)
                table[code - 1] = static_cast<std::uint8_t>(i);
        }
    }

    const TIdDecodeTable& DecodeTable() const { return m_decodeTable; }
    char FillChar() const { return m_fillChar; }
    void SetFillChar(char fillChar);

protected:
    TIdDecoder4to3(TComponent* owner, const TIdDecodeTable& table, char fillChar);

    // Decodes the groups of text[0, length) into the front of the same buffer and returns the
    // number of bytes produced. length must be a multiple of 4. Raises as DecodeToStream does.
    std::size_t DecodeInPlace(char* text, std::size_t length) const;

    // The same, except that CR, LF, TAB and space are skipped wherever they stand and length may be
    // anything: only the other characters are grouped, and when their count is not a multiple of 4
    // it raises "Uneven size in DecodeToStream." (before any "Invalid character"), placed on the
    // group left incomplete at the end: from its first character to its last, blanks between them
    // included.
    std::size_t DecodeInPlaceSkippingBlanks(char* text, std::size_t length) const;

    // The same, except that the last group may lack its pad characters: 2 or 3 characters left at
    // the end decode as if pads completed them, and only a single one is an uneven size.
    std::size_t DecodeInPlaceSkippingBlanksUnpadded(char* text, std::size_t length) const;

    // Writes the first `produced` bytes of text to dest with one exact write, nothing when there
    // are none; a stream that keeps a string takes the buffer over instead of copying it.
    static void WriteDecoded(std::string text, std::size_t produced, TStream& dest);

private:
    std::size_t Decode(char* text, std::size_t length, bool skipBlanks, bool padOptional) const;

    TIdDecodeTable m_decodeTable;
    char m_fillChar;
    ThreeToFourKernels::TDecodeLookups m_lookups; // follows the table and FillChar
};

// Builds a decode table at compile time, so the shared tables exist before any coder does.
constexpr TIdDecodeTable MakeDecodeTable(std::string_view alphabet) {
    TIdDecodeTable table{};
    TIdDecoder4to3::BuildDecodeTable(alphabet, table);
    return table;
}
