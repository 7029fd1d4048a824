// SPDX-License-Identifier: MIT
#include "codecs/streaming/PieceCuts.h"

#include "codecs/IdCoder3to4.h"
#include "codecs/streaming/ByteCounts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

std::size_t Base64Cut(std::string_view text) {
    // Every byte of a piece passes here, blanks or not (mail breaks its lines every 76 characters).
    std::size_t surplus = (text.size() - CountBlanks(text.data(), text.size())) % 4;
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

std::string_view Base64Completion(std::string_view text) {
    return std::string_view("AAA").substr(0, (4 - text.size() % 4) % 4);
}

void DropSkippedBlanks(std::string& text) {
    std::erase_if(text, IsSkippedBlank);
}

void ShortenOpenLine(std::string& text) {
    constexpr std::size_t kKept = 128;
    if (text.size() <= kKept + 1)
        return;
    const std::size_t notBlank = text.find_first_not_of(" \t", kKept);
    if (notBlank == std::string::npos)
        return text.resize(kKept);
    text[kKept] = text[notBlank];
    text.resize(kKept + 1);
}

namespace {

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

constexpr bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

constexpr bool IsBlank(char c) {
    return c == '\t' || c == ' ';
}

// Whether text[0, cut) ends with a whole escape, soft line break or character: every "=" starts
// one, and takes the next character if it is a hex digit or a line break, and the one after that
// if it is of the same kind. The character after the cut decides where the text has one; where it
// has none, a cut that the next character could join is refused. So is a cut before blanks that
// could yet end the text: they would vanish, and a line break after them would join the "=".
bool EndsWhole(std::string_view text, std::size_t cut) {
    const bool hasNext = cut < text.size();
    const auto mayJoinBreaks = [&] { return !hasNext || IsLineBreak(text[cut]) || IsBlank(text[cut]); };
    if (text[cut - 1] == '=')
        return hasNext && !IsHexDigit(text[cut]) && !mayJoinBreaks();
    if (cut >= 2 && text[cut - 2] == '=') {
        const char taken = text[cut - 1];
        if (IsHexDigit(taken))
            return hasNext && !IsHexDigit(text[cut]);
        if (IsLineBreak(taken))
            return !mayJoinBreaks();
    }
    return true;
}

} // namespace

std::size_t QuotedPrintableCut(std::string_view text) {
    std::size_t cut = text.size();
    while (cut > 0) {
        if (!EndsWhole(text, cut)) {
            --cut;
            continue;
        }
        const bool textFollows = cut < text.size() && !IsBlank(text[cut]) && !IsLineBreak(text[cut]);
        if (textFollows || (!IsBlank(text[cut - 1]) && !IsLineBreak(text[cut - 1])))
            return cut;
        // The run of blanks and line breaks before the cut may go on to the end of the text: only
        // its part before the first blank may end a piece.
        std::size_t runStart = cut - 1;
        while (runStart > 0 && (IsBlank(text[runStart - 1]) || IsLineBreak(text[runStart - 1])))
            --runStart;
        std::size_t firstBlank = runStart;
        while (firstBlank < cut && !IsBlank(text[firstBlank]))
            ++firstBlank;
        if (firstBlank == cut)
            return cut;
        cut = firstBlank;
    }
    return 0;
}

std::size_t LeadingBlankRun(std::string_view text) {
    std::size_t run = 0;
    while (run < text.size() && (IsBlank(text[run]) || IsLineBreak(text[run])))
        ++run;
    return run;
}

bool IsSettledOpenLine(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const bool blank = std::all_of(text.begin(), text.end(), isBlank);
    const bool startOfBegin = text.size() < 6 && std::string_view("begin ").starts_with(text);
    const std::string_view afterEnd = text.substr(std::min<std::size_t>(text.size(), 3));
    const bool endSoFar = std::string_view("end").starts_with(text.substr(0, 3)) &&
                          std::all_of(afterEnd.begin(), afterEnd.end(), isBlank);
    return !blank && !startOfBegin && !endSoFar;
}
