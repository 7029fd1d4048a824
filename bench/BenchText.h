// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A deterministic text that looks like what people convert: Cyrillic (Windows-1251) and Latin
// words, separated by spaces, in lines of about 70 characters ending with CR LF. The same size
// always gives the same bytes, so figures from different runs compare.
inline std::string MakeBenchText(std::size_t size) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state](std::uint32_t bound) {
        state ^= state << 13; // xorshift64: fast, and the same on every machine
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>((state >> 32) % bound);
    };
    std::string text;
    text.reserve(size);
    std::size_t lineLength = 0;
    while (text.size() < size) {
        const bool cyrillic = next(3) != 0;
        const std::uint32_t letters = 1 + next(10);
        for (std::uint32_t i = 0; i < letters; ++i)
            text.push_back(static_cast<char>(cyrillic ? 0xE0 + next(32) : 'a' + next(26))); // а-я or a-z
        lineLength += letters;
        if (lineLength >= 70) {
            text += "\r\n";
            lineLength = 0;
        } else {
            text.push_back(' ');
            ++lineLength;
        }
    }
    text.resize(size);
    return text;
}

// MakeBenchText's text in UTF-8 (a Cyrillic letter takes two bytes), cut to `size` bytes at a
// character's end.
inline std::string MakeUtf8BenchText(std::size_t size) {
    std::string text;
    text.reserve(size + 1);
    for (const char c : MakeBenchText(size)) {
        if (text.size() >= size)
            break;
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
            continue;
        }
        const unsigned codePoint = 0x430 + (byte - 0xE0); // а-я
        text.push_back(static_cast<char>(0xC0 | codePoint >> 6));
        text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    if (text.size() > size) {
        text.resize(size - 1);
        text.push_back(' ');
    }
    text.resize(size, ' ');
    return text;
}

// Base64-like text, the fields' usual big content: one unbroken line, or MIME lines of 76
// characters joined by CR LF. Deterministic like MakeBenchText.
inline std::string MakeBase64LikeText(std::size_t size, bool lines76) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve(size);
    std::uint32_t state = 12345;
    std::size_t column = 0;
    while (text.size() < size) {
        if (lines76 && column == 76) {
            text += "\r\n";
            column = 0;
            continue;
        }
        state = state * 1103515245u + 12345u;
        text += alphabet[(state >> 16) % 64];
        ++column;
    }
    text.resize(size);
    return text;
}

// Chinese text in GBK without a single ASCII byte: characters of two bytes, each of them from the
// lead-byte range (the GB2312 ideographs, lead bytes B0-D6 and trail bytes A1-FE), so that where
// characters start can be told only by reading from the start. `size` is made even.
inline std::string MakeGbkBenchText(std::size_t size) {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    const auto next = [&state](std::uint32_t bound) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>((state >> 32) % bound);
    };
    std::string text;
    text.reserve(size);
    while (text.size() + 2 <= size) {
        text.push_back(static_cast<char>(0xB0 + next(0xD7 - 0xB0)));
        text.push_back(static_cast<char>(0xA1 + next(0xFF - 0xA1)));
    }
    return text;
}
