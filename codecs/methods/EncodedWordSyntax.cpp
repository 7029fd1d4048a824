// SPDX-License-Identifier: MIT
#include "codecs/methods/EncodedWordSyntax.h"

#include <optional>
#include <utility>

namespace EncodedWordSyntax {
namespace {

// A blank or line break ends a word's field early: ScanWord then takes the "=" as ordinary text,
// because a word never holds one.
bool IsBlankOrBreak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// Q text: "_" stands for a space, and "=" takes exactly the two hex digits after it. For example,
// "a=3Db_c" gives "a=b c", while a "=" with fewer than two bytes after it makes the whole word
// fail.
std::optional<std::string> DecodeQ(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            bytes.push_back(' ');
        } else if (text[i] == '=') {
            // Index i + 2 must still lie inside text, so "=" as the last or second-to-last byte is
            // a failure.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.push_back(static_cast<char>(high << 4 | low));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

// Trailing pads are stripped first. A data length with remainder 1 of 4 is a lone character of a
// group, which makes no byte. More than two pads, or pads on a text whose length is no multiple of
// 4, fail the word.
std::optional<std::string> DecodeB(std::string_view text) {
    std::size_t data = text.size();
    while (data > 0 && text[data - 1] == '=')
        --data;
    const std::size_t pads = text.size() - data;
    if (data % 4 == 1 || pads > 2 || (pads > 0 && text.size() % 4 != 0))
        return std::nullopt;
    std::string bytes;
    unsigned bits = 0;
    int held = 0;
    // Each character adds 6 bits, and a byte goes out once 8 are held. "QUI" (16, 20, 8) gives
    // 0x41 and 0x42, and its last 2 bits are dropped. Older bits that shift out of the unsigned
    // are no longer read.
    for (std::size_t i = 0; i < data; ++i) {
        const int value = Base64Value(text[i]);
        if (value < 0)
            return std::nullopt;
        bits = bits << 6 | static_cast<unsigned>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>(bits >> held & 0xFF));
        }
    }
    return bytes;
}

bool IsLetter(char c) {
    return c == 'B' || c == 'b' || c == 'Q' || c == 'q';
}

// Two values that no index of a text cut to kLongestWord can reach.
constexpr std::size_t kNoEnd = std::string_view::npos;
constexpr std::size_t kBroken = std::string_view::npos - 1;

// Where the field that starts at from ends at a "?": kBroken when a blank or line break comes
// first, kNoEnd when text ends first.
std::size_t FieldEnd(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '?')
            return i;
        if (IsBlankOrBreak(text[i]))
            return kBroken;
    }
    return kNoEnd;
}

} // namespace

TScan ScanWord(std::string_view text, bool atEnd, TWord& word) {
    // Once the text is cut, more input cannot complete the word, so anything unfinished counts as
    // malformed.
    const bool cutShort = text.size() > kLongestWord;
    if (cutShort)
        text = text.substr(0, kLongestWord);
    const TScan unfinished = atEnd || cutShort ? TScan::kMalformed : TScan::kUnfinished;

    // The charset starts just past "=?". An end at 2 means the charset is empty.
    const std::size_t charsetEnd = FieldEnd(text, 2);
    if (charsetEnd == kBroken || charsetEnd == 2)
        return TScan::kMalformed;
    if (charsetEnd == kNoEnd)
        return unfinished;
    // The letter is judged as soon as it is present: "=?utf-8?X" is malformed at once rather than
    // waiting for its "?".
    if (charsetEnd + 1 < text.size() && !IsLetter(text[charsetEnd + 1]))
        return TScan::kMalformed;
    if (charsetEnd + 2 >= text.size())
        return unfinished;
    if (text[charsetEnd + 2] != '?')
        return TScan::kMalformed;
    const char letter = text[charsetEnd + 1];

    const std::size_t textStart = charsetEnd + 3;
    const std::size_t textEnd = FieldEnd(text, textStart);
    if (textEnd == kBroken || textEnd == textStart)
        return TScan::kMalformed;
    // A "?" as the last byte may still get its "=" from the next piece.
    if (textEnd == kNoEnd || textEnd + 1 == text.size())
        return unfinished;
    if (text[textEnd + 1] != '=')
        return TScan::kMalformed;

    const std::string_view encoded = text.substr(textStart, textEnd - textStart);
    std::optional<std::string> bytes = letter == 'B' || letter == 'b' ? DecodeB(encoded) : DecodeQ(encoded);
    if (!bytes)
        return TScan::kMalformed;
    std::string_view charset = text.substr(2, charsetEnd - 2);
    // A "*" and the language tag after it are dropped. "=?*ru?Q?a?=" leaves an empty charset and
    // is malformed.
    charset = charset.substr(0, charset.find('*'));
    if (charset.empty())
        return TScan::kMalformed;
    word.charset = charset;
    word.bytes = std::move(*bytes);
    // The length runs past the closing "?=": in "=?a?Q?x?=", textEnd is 7, so the length is 9.
    word.length = textEnd + 2;
    return TScan::kWord;
}

bool HoldsEncodedWord(std::string_view text) {
    TWord word;
    // The search restarts one byte after each "=?", so a word starting inside a malformed one is
    // still found. With atEnd set, an unfinished word counts as no word.
    for (std::size_t at = text.find("=?"); at != std::string_view::npos; at = text.find("=?", at + 1))
        if (ScanWord(text.substr(at), true, word) == TScan::kWord)
            return true;
    return false;
}

} // namespace EncodedWordSyntax
