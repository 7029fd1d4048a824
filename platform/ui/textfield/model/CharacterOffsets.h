// SPDX-License-Identifier: MIT
#pragma once

#include "ui/textfield/model/FieldCharacters.h"

#include <cstddef>
#include <string_view>
#include <vector>

// Offsets in a UTF-8 or double-byte text as Qt counts them (UTF-16 units: one per character, two past the BMP)
// for byte positions at character boundaries, and back. The count before every 64 KiB block is
// kept, so a question counts at most one block anew; an edit forgets the counts from its place on,
// and the next question counts them again, once.
class CharacterOffsets {
public:
    // The count of units before a position (a character boundary, or the text's size).
    std::size_t offsetOf(std::string_view text, std::size_t position, FieldEncoding encoding = FieldEncoding::Utf8);
    // The start of the character that holds the unit at offset; the text's size past its end.
    std::size_t positionOf(std::string_view text, std::size_t offset, FieldEncoding encoding = FieldEncoding::Utf8);
    // The text changed from pos on.
    void forgetFrom(std::size_t pos);

    // The units of the characters that start in [from, to).
    static std::size_t unitsIn(std::string_view text, std::size_t from, std::size_t to,
                               FieldEncoding encoding = FieldEncoding::Utf8);

private:
    static constexpr std::size_t blockSize = 64 * 1024;
    // Units before the start of each block counted so far; the first is 0.
    std::size_t blockStart(std::string_view text, std::size_t block, FieldEncoding encoding);

    std::vector<std::size_t> m_blockStarts{0};
};
