// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The system's ANSI code page: how the bytes of a text become characters on screen and back.
// Windows-1251 by default; VODUVI_CODEPAGE may name another single- or double-byte code page by
// its iconv name (CP1252, KOI8-R, CP932 ...).
class AnsiCodePage {
public:
    // The code page the program works in now: the one SetActive() chose last, or else the one
    // VODUVI_CODEPAGE names (read at the first call; Windows-1251 when it is unset or empty). An
    // unknown name raises Exception. The reference stays valid and follows SetActive(); copy the
    // page to keep the one of this moment. For the thread that runs the program's windows only.
    static const AnsiCodePage& Active();
    // Makes page the active code page; VODUVI_CODEPAGE is no longer read.
    static void SetActive(const AnsiCodePage& page);

    // Windows-1251 from our own table: every byte has its own character (0x98, undefined there,
    // is U+0098), so all 256 bytes survive a round trip.
    static AnsiCodePage Windows1251();

    // A code page through iconv. The one check of a name, wherever it comes from: a name of ASCII
    // letters, digits and "-_.:" that iconv knows, without options ("//TRANSLIT"), of UTF-8 or of
    // a code page whose table keeps ASCII as itself, one byte each way, and every other character
    // as one byte or a lead and a trail byte, with no state between characters (not UTF-16, UTF-7,
    // EBCDIC, ISO-2022-JP, EUC-JP ...). Anything else raises Exception("Unknown code page
    // \"NAME\""), a long NAME cut to its first 40 characters and "...".
    static AnsiCodePage Load(const std::string& iconvName);

    const std::string& Name() const { return m_name; }

    // Double-byte code pages have lead bytes: a lead byte and the byte after it form one character.
    // UTF-8 has none in this sense: no byte of a sequence is ever an ASCII byte, so a search for
    // an ASCII byte compares plain bytes there, as in a single-byte code page.
    bool HasLeadBytes() const { return m_hasLeadBytes; }
    bool IsUtf8() const { return m_utf8; }
    bool IsLeadByte(unsigned char byte) const { return m_leadBytes[byte]; }

    // For single-byte code pages, the character of each byte; nullptr for double-byte ones and UTF-8.
    const std::array<char16_t, 256>* SingleByteTable() const;

    // A character of its own for every byte, for text fields that show each byte as one
    // character: the single-byte table; in a double-byte code page, bytes up to 0x7F and every
    // byte without a character of its own (lead bytes among them) show as the Latin-1 character
    // of their value, so that each byte still reads back unchanged.
    const std::array<char16_t, 256>& ByteCharacters() const { return m_byteChars; }
    // The byte whose character in ByteCharacters() is unit, or -1.
    int ByteOfCharacter(char16_t unit) const { return (*m_reverse)[unit]; }

    // In a double-byte code page, the character of a lead byte followed by a trail byte, or 0 where
    // the pair has none of its own: the trail is a control byte or the space, iconv refuses the pair
    // or gives it more than one UTF-16 unit, or
    // its character is already that of a byte (ByteCharacters(), bytes up to 0x7F and those above
    // with a character of their own) or of an earlier pair. So each such character stands for
    // exactly one pair. Always 0 in other code pages.
    char16_t PairCharacter(unsigned char lead, unsigned char trail) const {
        return m_pairs ? m_pairs->characters[lead << 8 | trail] : char16_t{0};
    }
    // The pair (lead << 8 | trail) whose PairCharacter() is unit, or -1.
    int PairOfCharacter(char16_t unit) const { return m_pairs && m_pairs->pairs[unit] ? m_pairs->pairs[unit] : -1; }

    // The characters of bytes; a byte that starts no whole character of a multi-byte code page
    // becomes "?".
    std::u16string ToUnicode(std::string_view bytes) const;
    // A character the code page cannot hold becomes "?".
    std::string FromUnicode(std::u16string_view text) const;

private:
    AnsiCodePage() = default;
    void BuildReverseTable();
    void BuildPairTables();

    std::string m_name;
    bool m_hasLeadBytes = false;
    bool m_utf8 = false;
    std::array<bool, 256> m_leadBytes{};
    std::array<char16_t, 256> m_byteChars{};
    // Byte of each UTF-16 code unit in m_byteChars, or -1.
    std::shared_ptr<const std::vector<std::int16_t>> m_reverse;
    // Built once per double-byte code page (lead bytes x 256 through iconv), shared by copies.
    struct PairTables {
        std::vector<char16_t> characters; // by lead << 8 | trail; 0 for none
        std::vector<std::uint16_t> pairs; // by UTF-16 unit; 0 for none
    };
    std::shared_ptr<const PairTables> m_pairs;
};
