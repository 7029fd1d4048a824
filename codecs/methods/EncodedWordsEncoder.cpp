// SPDX-License-Identifier: MIT
#include "codecs/methods/EncodedWordsEncoder.h"

#include "codecs/IdCoder.h"

#include <algorithm>

namespace {

// The longest encoded word RFC 2047 allows, in characters.
constexpr std::size_t kLongestWord = 75;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each group of up to three bytes is packed into 24 bits, high byte first. Only n + 1 of its four
// characters carry data and the rest are "=": one byte gives two characters and "==".
void AppendBase64(std::string_view bytes, std::string& out) {
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0U);
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? kAlphabet[group >> (18 - 6 * k) & 0x3F] : '=');
    }
}

} // namespace

// The room left after the prefix and "?=", in whole Base64 groups. A 10-character prefix leaves 63
// characters, or 15 groups, which is 45 bytes.
TEncodedWordsEncoder::TEncodedWordsEncoder(const AnsiCodePage& page)
    : m_page(page), m_prefix("=?" + page.Name() + "?B?"), m_wordBytes((kLongestWord - m_prefix.size() - 2) / 4 * 3) {}

void TEncodedWordsEncoder::PutWord(std::string_view bytes, std::string& out) {
    // A fold goes between words; none comes before the first.
    if (!m_first)
        out += "\n ";
    m_first = false;
    out += m_prefix;
    AppendBase64(bytes, out);
    out += "?=";
}

std::size_t TEncodedWordsEncoder::WordLength(std::string_view bytes) const {
    std::size_t take = std::min(m_wordBytes, bytes.size());
    // In UTF-8 the cut steps back over continuation bytes (10xxxxxx) so that it falls before a
    // lead byte. When the rest fits whole, it is not cut.
    if (m_page.IsUtf8()) {
        while (take > 0 && take < bytes.size() && (static_cast<unsigned char>(bytes[take]) & 0xC0) == 0x80)
            --take;
    } else if (m_page.HasLeadBytes()) {
        // Characters are walked from the first byte, a lead byte taking two. A pair that would
        // straddle the cut stays for the next word.
        std::size_t start = 0;
        while (start < take) {
            const std::size_t next = start + (m_page.IsLeadByte(static_cast<unsigned char>(bytes[start])) ? 2 : 1);
            if (next > take)
                break;
            start = next;
        }
        take = start;
    }
    // Bytes that are no characters of the code page may be cut anywhere.
    return take > 0 ? take : std::min(m_wordBytes, bytes.size());
}

// Scanning resumes at m_checked, so each byte is looked at once. m_offset + m_checked places the
// error in the whole text.
void TEncodedWordsEncoder::CheckLineBreaks(std::size_t end) {
    for (; m_checked < end; ++m_checked)
        if (m_waiting[m_checked] == '\n' || m_waiting[m_checked] == '\r')
            throw EIdException("Line break in a header's text.", static_cast<std::int64_t>(m_offset + m_checked), 1);
}

void TEncodedWordsEncoder::Add(std::string_view piece, std::string& out) {
    m_waiting.append(piece);
    // The last two bytes may be the line break that ends the text: they wait for what follows.
    CheckLineBreaks(m_waiting.size() - std::min<std::size_t>(2, m_waiting.size()));
    // take never exceeds m_wordBytes, which is below the checked count. Only checked bytes leave,
    // and m_checked cannot wrap.
    while (m_waiting.size() > m_wordBytes + 2) {
        const std::size_t take = WordLength(m_waiting);
        PutWord(std::string_view(m_waiting).substr(0, take), out);
        m_waiting.erase(0, take);
        m_offset += take;
        m_checked -= take;
    }
}

void TEncodedWordsEncoder::End(std::string& out) {
    // Only one final line break is dropped. Any other break left in the text raises in the
    // CheckLineBreaks call that follows.
    if (m_waiting.ends_with("\r\n"))
        m_waiting.resize(m_waiting.size() - 2);
    else if (m_waiting.ends_with('\n'))
        m_waiting.pop_back();
    CheckLineBreaks(m_waiting.size());
    std::string_view rest = m_waiting;
    while (!rest.empty()) {
        const std::size_t take = WordLength(rest);
        PutWord(rest.substr(0, take), out);
        rest.remove_prefix(take);
    }
    m_waiting.clear();
}
