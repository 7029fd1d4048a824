// SPDX-License-Identifier: MIT
#pragma once

#include "core/text/AnsiCodePage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The text of one header's value as RFC 2047 B words of one charset, for programs that write mail:
// every byte goes into a word (plain ASCII too: one simple form that every reader takes), each word
// at most 75 characters and holding whole characters of the code page, words separated by a fold
// (LF and a space), so that no line is longer than 76 characters. The bytes are taken as they are,
// in page's charset. An empty text gives nothing. A line break inside the value cannot stand in a
// header: EIdException "Line break in a header's text.", placed at it; one LF or CR LF at the very
// end (as shells and editors leave it) is dropped.
class TEncodedWordsEncoder {
public:
    explicit TEncodedWordsEncoder(const AnsiCodePage& page);

    // The next piece: appends the words that are complete to out.
    void Add(std::string_view piece, std::string& out);
    // The text has ended: appends the rest.
    void End(std::string& out);

    // The bytes at the end of the text given so far that an error may still name.
    std::size_t HeldBytes() const { return m_waiting.size(); }

private:
    void PutWord(std::string_view bytes, std::string& out);
    // How many of bytes the next word takes: as many whole characters as fit.
    std::size_t WordLength(std::string_view bytes) const;
    // Raises at the first line break of m_waiting before end that was not checked yet.
    void CheckLineBreaks(std::size_t end);

    AnsiCodePage m_page;
    std::string m_prefix;       // "=?CHARSET?B?"
    std::size_t m_wordBytes;    // the most bytes one word holds
    std::string m_waiting;      // bytes of the next word, and a line break that may end the text
    std::size_t m_checked = 0;  // the bytes of m_waiting that hold no line break
    std::uint64_t m_offset = 0; // of m_waiting in the text
    bool m_first = true;
};
