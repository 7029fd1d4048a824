// SPDX-License-Identifier: MIT
#include "cli/PieceCuts.h"

#include "codecs/IdCoder3to4.h"

#include <cstdint>
#include <cstring>

namespace {

// How many characters of text[0, length) decoding keeps. Base64 text rarely holds a blank, and
// every blank is below '!', so eight bytes at a time are first checked for any byte below '!'.
std::size_t CountKept(const char* text, std::size_t length) {
    constexpr std::uint64_t ones = 0x0101010101010101u, tops = 0x8080808080808080u;
    std::size_t blanks = 0, i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (((word - ones * '!') & ~word & tops) == 0)
            continue;
        for (std::size_t k = i; k < i + 8; ++k)
            blanks += IsSkippedBlank(text[k]);
    }
    for (; i < length; ++i)
        blanks += IsSkippedBlank(text[i]);
    return length - blanks;
}

} // namespace

std::size_t Base64Cut(std::string_view text) {
    std::size_t surplus = CountKept(text.data(), text.size()) % 4;
    std::size_t cut = text.size();
    while (surplus > 0)
        if (!IsSkippedBlank(text[--cut]))
            --surplus;
    return cut;
}

std::size_t LineCut(std::string_view text) {
    const std::size_t lastBreak = text.find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
}

void ShortenOpenLine(std::string& text) {
    constexpr std::size_t kKept = 128;
    if (text.size() <= kKept + 1)
        return;
    const bool restIsBlank = text.find_first_not_of(" \t", kKept) == std::string::npos;
    text.resize(kKept);
    if (!restIsBlank)
        text += 'x';
}

std::size_t QuotedPrintableCut(std::string_view text) {
    const auto endsNothing = [](char c) { return c != '=' && c != '\t' && c != ' ' && c != '\r' && c != '\n'; };
    for (std::size_t cut = text.size(); cut > 0; --cut)
        if (endsNothing(text[cut - 1]) && (cut < 2 || text[cut - 2] != '='))
            return cut;
    return 0;
}
