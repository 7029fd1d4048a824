// SPDX-License-Identifier: MIT
#pragma once

#include "ui/textfield/model/FieldCharacters.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

// Word-wrapped lines of a text, found by table lookups alone: each byte of a single-byte code page
// has a fixed advance, and so has each character of UTF-8 or a double-byte code page (asked once,
// then kept), so no shaping
// is needed. A line breaks after the last space or TAB that
// fits (spaces at the end of a line hang past the width); a word wider than the width breaks
// anywhere; CR LF, a lone CR and a lone LF end a line. Every line holds at least one character.
//
// Widths are in 1/64 pixel (Qt's fixed-point unit), so sums are exact. Positions are byte offsets
// at character boundaries; a text may hold up to maxTextSize bytes.
class WrapLayout {
public:
    using Fixed = std::int32_t;
    static constexpr std::size_t maxTextSize = 0xFFFFFFFEu;

    struct Metrics {
        // Per byte; in UTF-8 and double-byte code pages only the ASCII bytes count.
        std::array<Fixed, 256> advance{};
        Fixed tabStop = 64;
        FieldEncoding encoding = FieldEncoding::SingleByte;
        // In UTF-8 and double-byte code pages, the advance of a character past ASCII (stand-ins
        // included).
        std::function<Fixed(char32_t)> characterAdvance;
    };

    void setMetrics(const Metrics& metrics);
    // The same metrics and width without the lines, for laying out another text elsewhere (on
    // another thread: characterAdvance must allow that).
    WrapLayout withoutLines() const;
    // Whether lines laid out by `other` are this layout's for the same text: the same metrics (as
    // set by the same setMetrics) and width.
    bool sameShape(const WrapLayout& other) const {
        return m_metricsSerial == other.m_metricsSerial && m_width == other.m_width;
    }
    const Metrics& metrics() const { return m_metrics; }
    void setWidth(Fixed width) { m_width = width; }
    Fixed width() const { return m_width; }

    // Lays out the whole text. goOn, when given, is asked every few megabytes how far the lines
    // have come (a byte offset); when it says no, the layout stops half-way and is not to be used:
    // returns false then.
    bool layout(std::string_view text, const std::function<bool(std::size_t laidOut)>& goOn = {});
    // After text[pos, pos + removed) of the text laid out last was replaced by `inserted` bytes
    // (text is the new one): lays out again only the lines whose breaks can have changed.
    void update(std::string_view text, std::size_t pos, std::size_t removed, std::size_t inserted);

    std::size_t lineCount() const { return m_starts.size(); }
    std::size_t lineStart(std::size_t line) const { return m_starts[line]; }
    // Where the line's characters end: before its line break, if it has one.
    std::size_t lineEnd(std::string_view text, std::size_t line) const;
    // Whether the line ends because it was wrapped, not at a line break or the end of the text.
    bool isWrapped(std::string_view text, std::size_t line) const;
    std::size_t lineOf(std::size_t pos) const;

    Fixed xOf(std::string_view text, std::size_t line, std::size_t pos) const;
    // The position nearest to x on the line. On a wrapped line that ends with a space the last
    // position is before that space, so that it still shows on this line.
    std::size_t positionAt(std::string_view text, std::size_t line, Fixed x) const;

    // x after a TAB that starts at x.
    Fixed tabEnd(Fixed x) const { return (x / m_metrics.tabStop + 1) * m_metrics.tabStop; }

    // The character at pos (pos < text.size()) when it starts at x: its length in bytes and the x
    // after it.
    struct Step {
        std::size_t length;
        Fixed right;
    };
    Step stepAt(std::string_view text, std::size_t pos, Fixed x) const {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte == '\t')
            return {1, tabEnd(x)};
        if (byte < 0x80 || !m_metrics.encoding.isMultiByte())
            return {1, x + m_metrics.advance[byte]};
        const FieldUtf8::Character c = characterAt(text, pos, m_metrics.encoding);
        return {c.length, x + characterAdvance(c.codePoint)};
    }

private:
    // Per byte: its advance for characters that only advance, or one of these for the others.
    enum Special : Fixed { Space = -1, Tab = -2, Cr = -3, Lf = -4 };
    static constexpr std::size_t lastLine = static_cast<std::size_t>(-1);

    struct Scan {
        std::size_t next;         // start of the next line, or lastLine
        std::size_t lastExamined; // furthest byte the decision looked at (text.size() for its end)
    };
    Scan scanLine(std::string_view text, std::size_t start) const;
    Fixed characterAdvance(char32_t codePoint) const;

    Metrics m_metrics;
    // Tells one setMetrics from another, copies alike.
    std::uint64_t m_metricsSerial = 0;
    std::array<Fixed, 256> m_code{};
    // Per byte: its advance where it is a character of one byte that only advances, else negative
    // (a space, TAB, CR or LF, or the first byte of a longer character).
    std::array<Fixed, 256> m_plain{};
    // The same, with spaces as plain: for runs that fit the line, where a space only advances.
    std::array<Fixed, 256> m_fitting{};
    Fixed m_width = 0;
    std::vector<std::uint32_t> m_starts{0};
    // The advances asked of characterAdvance, by code point: the BMP's in a table (negative where
    // not asked yet), the others in a map.
    mutable std::vector<Fixed> m_bmpAdvances;
    mutable std::unordered_map<char32_t, Fixed> m_otherAdvances;
};
