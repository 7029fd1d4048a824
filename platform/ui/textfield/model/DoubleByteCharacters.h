// SPDX-License-Identifier: MIT
#pragma once

#include "core/text/AnsiCodePage.h"
#include "ui/textfield/model/Utf8Characters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How the bytes of a text field group into characters in a double-byte code page (CP932, GBK,
// BIG5 ...). A lead byte and the byte after it are one character when the code page gives the pair
// a character of its own (AnsiCodePage::PairCharacter) outside the stand-ins' range. Every other
// byte is a character of its own: ASCII, a byte with its own character (CP932's half-width
// katakana), or else a stand-in (FieldUtf8::standInOf) that reads back as that byte: a lead byte at
// the end, one whose trail makes no character (the trail then reads on its own), a byte the code
// page leaves out. So every byte string survives bytes -> characters -> bytes. Only bytes from 0x80
// up count as lead bytes, so ASCII is always itself.
//
// A byte that is not a lead byte always ends a character, so a boundary is found by reading on
// from the last such byte before a place. In text of lead bytes alone (GBK's CJK text can be
// megabytes of them) that is far back, so the first boundary of every block is kept, found once
// from the start and forgotten from an edit's place on; the boundaries of the last stretch read
// are kept too, so that walking back character by character reads each stretch once.
//
// One object serves one text: forgetFrom() must hear of every change.
class DoubleByteCharacters {
public:
    explicit DoubleByteCharacters(const AnsiCodePage& codePage);

    const AnsiCodePage& codePage() const { return m_codePage; }
    bool isLeadByte(unsigned char byte) const { return m_leadBytes[byte]; }

    // The character that starts at pos (a boundary). Precondition: pos < text.size().
    FieldUtf8::Character at(std::string_view text, std::size_t pos) const {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (m_leadBytes[byte] && pos + 1 < text.size()) {
            const char16_t pair = m_codePage.PairCharacter(byte, static_cast<unsigned char>(text[pos + 1]));
            if (pair != 0 && !FieldUtf8::isStandIn(pair))
                return {pair, 2};
        }
        return {m_singles[byte], 1};
    }
    // The start of the character that holds the byte at pos (pos itself at a boundary or the end).
    std::size_t startOf(std::string_view text, std::size_t pos) const;
    // The text changed from pos on.
    void forgetFrom(std::size_t pos);

    // Appends the bytes of a UTF-16 unit that is not a surrogate: its byte or pair, a stand-in's
    // byte, or "?" when the code page has no such character.
    void appendBytesOf(std::string& bytes, char16_t unit) const;

private:
    static constexpr std::size_t blockSize = 4096;
    // How far back a boundary is looked for before the blocks' are asked.
    static constexpr std::size_t nearScan = 64;

    // Reads from the boundary `from` up to the character that holds pos, keeping the boundaries.
    std::size_t readTo(std::string_view text, std::size_t from, std::size_t pos) const;
    // The first boundary at or after the start of a block that starts inside the text.
    std::size_t blockBoundary(std::string_view text, std::size_t block) const;

    AnsiCodePage m_codePage;
    std::array<bool, 256> m_leadBytes{};
    // The character of each byte on its own.
    std::array<char32_t, 256> m_singles{};
    // Per block, how far its first boundary lies past its start (0 or 1), known up to the size.
    mutable std::vector<std::uint8_t> m_blockSkips{0};
    // The boundaries found by the last reading, ascending.
    mutable std::vector<std::size_t> m_recent;
};
