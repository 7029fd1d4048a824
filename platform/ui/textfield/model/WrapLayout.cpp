// SPDX-License-Identifier: MIT
#include "ui/textfield/model/WrapLayout.h"

#include "core/BigBuffers.h"
#include "ui/textfield/model/DoubleByteCharacters.h"

#include <algorithm>
#include <atomic>
#include <cassert>

void WrapLayout::setMetrics(const Metrics& metrics) {
    static std::atomic<std::uint64_t> lastSerial{0};
    m_metricsSerial = ++lastSerial;
    m_metrics = metrics;
    m_metrics.tabStop = std::max<Fixed>(m_metrics.tabStop, 1);
    for (std::size_t byte = 0; byte < 256; ++byte)
        m_code[byte] = std::max<Fixed>(m_metrics.advance[byte], 0);
    m_code[' '] = Space;
    m_code['\t'] = Tab;
    m_code['\r'] = Cr;
    m_code['\n'] = Lf;
    for (std::size_t byte = 0; byte < 256; ++byte)
        m_plain[byte] = byte >= 0x80 && m_metrics.encoding.isMultiByte() ? Fixed{-1} : m_code[byte];
    m_fitting = m_plain;
    m_fitting[' '] = std::max<Fixed>(m_metrics.advance[' '], 0);
    m_bmpAdvances.clear();
    m_otherAdvances.clear();
    if (m_metrics.encoding.isMultiByte())
        m_bmpAdvances.assign(0x10000, -1);
}

WrapLayout WrapLayout::withoutLines() const {
    WrapLayout copy;
    copy.m_metrics = m_metrics;
    copy.m_metricsSerial = m_metricsSerial;
    copy.m_code = m_code;
    copy.m_plain = m_plain;
    copy.m_fitting = m_fitting;
    copy.m_width = m_width;
    copy.m_bmpAdvances = m_bmpAdvances;
    copy.m_otherAdvances = m_otherAdvances;
    return copy;
}

WrapLayout::Fixed WrapLayout::characterAdvance(char32_t codePoint) const {
    if (codePoint < m_bmpAdvances.size()) {
        Fixed& advance = m_bmpAdvances[codePoint];
        if (advance < 0)
            advance = std::max<Fixed>(m_metrics.characterAdvance(codePoint), 0);
        return advance;
    }
    const auto known = m_otherAdvances.find(codePoint);
    if (known != m_otherAdvances.end())
        return known->second;
    return m_otherAdvances[codePoint] = std::max<Fixed>(m_metrics.characterAdvance(codePoint), 0);
}

WrapLayout::Scan WrapLayout::scanLine(std::string_view text, std::size_t start) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const FieldEncoding encoding = m_metrics.encoding;
    const bool multiByte = encoding.isMultiByte();
    // Asked directly, so that the pairs of a big text are told apart in line.
    const DoubleByteCharacters* doubleByte =
        encoding.kind() == FieldEncoding::Kind::DoubleByte ? &encoding.doubleByte() : nullptr;
    // Telling a character from stand-ins looks up to three bytes ahead in UTF-8, one in a
    // double-byte code page.
    const std::size_t lookAhead = !multiByte ? 0 : encoding == FieldEncoding::Utf8 ? 3 : 1;
    std::size_t breakAfterSpace = lastLine;
    Fixed x = 0;
    for (std::size_t i = start; i < size; ++i) {
        // Eight plain bytes or spaces at once while the line has room for all of them: by far the
        // commonest case, and one that needs no decision byte by byte.
        constexpr std::size_t chunk = 8;
        if (i + chunk <= size) {
            Fixed sum = 0;
            Fixed signs = 0;
            std::size_t afterSpace = breakAfterSpace;
            for (std::size_t k = 0; k < chunk; ++k) {
                const Fixed fitting = m_fitting[bytes[i + k]];
                sum += fitting;
                signs |= fitting;
                afterSpace = bytes[i + k] == ' ' ? i + k + 1 : afterSpace;
            }
            if (signs >= 0 && x + sum <= m_width) {
                x += sum;
                breakAfterSpace = afterSpace;
                i += chunk - 1;
                continue;
            }
            // The line wraps at one of them, or one is not plain: its plain bytes one by one,
            // then the first other one below.
            for (; m_plain[bytes[i]] >= 0; ++i) {
                x += m_plain[bytes[i]];
                if (x > m_width && i > start)
                    return {breakAfterSpace != lastLine ? breakAfterSpace : i, std::min(i + lookAhead, size)};
            }
        }
        Fixed code = m_code[bytes[i]];
        std::size_t characterEnd = i + 1;
        if (multiByte && bytes[i] >= 0x80) {
            const FieldUtf8::Character c = doubleByte ? doubleByte->at(text, i) : FieldUtf8::at(text, i);
            code = characterAdvance(c.codePoint);
            characterEnd = i + c.length;
        }
        if (code >= 0) {
            x += code;
            if (x > m_width && i > start)
                return {breakAfterSpace != lastLine ? breakAfterSpace : i, std::min(i + lookAhead, size)};
            i = characterEnd - 1;
            continue;
        }
        switch (code) {
        case Space:
            x += m_metrics.advance[' '];
            breakAfterSpace = i + 1;
            break;
        case Tab:
            x = tabEnd(x);
            breakAfterSpace = i + 1;
            break;
        case Cr:
            // Whether an LF follows decides the break, so that byte counts as looked at.
            if (i + 1 < size && bytes[i + 1] == '\n')
                return {i + 2, i + 1};
            return {i + 1, i + 1};
        default:
            return {i + 1, i};
        }
    }
    return {lastLine, size};
}

bool WrapLayout::layout(std::string_view text, const std::function<bool(std::size_t laidOut)>& goOn) {
    assert(text.size() <= maxTextSize);
    m_starts.clear();
    // Room for the lines of a text of the widest character, so that the list is not copied again
    // and again while it grows; pages that stay unused cost no memory.
    const Fixed widest = std::max<Fixed>(64, *std::max_element(m_metrics.advance.begin(), m_metrics.advance.end()));
    m_starts.reserve(text.size() / static_cast<std::size_t>(std::max<Fixed>(1, m_width / widest)) + 1);
    adviseHugePages(m_starts.data(), m_starts.capacity() * sizeof(m_starts[0]));
    m_starts.push_back(0);
    constexpr std::size_t askEvery = 4 << 20;
    std::size_t nextAsk = askEvery;
    for (std::size_t start = 0;;) {
        const Scan scan = scanLine(text, start);
        if (scan.next == lastLine)
            return true;
        m_starts.push_back(static_cast<std::uint32_t>(scan.next));
        start = scan.next;
        if (goOn && start >= nextAsk) {
            if (!goOn(start))
                return false;
            nextAsk = start + askEvery;
        }
    }
}

void WrapLayout::update(std::string_view text, std::size_t pos, std::size_t removed, std::size_t inserted) {
    assert(text.size() <= maxTextSize);
    // Lines whose decision looked only at bytes before pos are unchanged; earlier lines look at
    // no later bytes than the lines after them, so the first such line ends the walk back.
    std::size_t first = lineOf(pos);
    while (first > 0 && scanLine(text, m_starts[first - 1]).lastExamined >= pos)
        --first;

    // Lay out from there until a new line starts where an old one did, past the edit: from that
    // point the text is the old one shifted, and so are its lines.
    const std::size_t editEnd = pos + inserted;
    const std::int64_t shift = static_cast<std::int64_t>(inserted) - static_cast<std::int64_t>(removed);
    std::vector<std::uint32_t> fresh;
    std::size_t reuseFrom = m_starts.size();
    std::size_t old = first + 1;
    for (std::size_t start = m_starts[first];;) {
        const Scan scan = scanLine(text, start);
        if (scan.next == lastLine)
            break;
        if (scan.next >= editEnd) {
            const auto oldStart = static_cast<std::int64_t>(scan.next) - shift;
            while (old < m_starts.size() && m_starts[old] < oldStart)
                ++old;
            if (old < m_starts.size() && m_starts[old] == oldStart) {
                reuseFrom = old;
                break;
            }
        }
        fresh.push_back(static_cast<std::uint32_t>(scan.next));
        start = scan.next;
    }

    for (std::size_t line = reuseFrom; line < m_starts.size(); ++line)
        m_starts[line] = static_cast<std::uint32_t>(m_starts[line] + shift);
    m_starts.erase(m_starts.begin() + static_cast<std::ptrdiff_t>(first + 1),
                   m_starts.begin() + static_cast<std::ptrdiff_t>(reuseFrom));
    m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(first + 1), fresh.begin(), fresh.end());
}

std::size_t WrapLayout::lineEnd(std::string_view text, std::size_t line) const {
    if (line + 1 >= m_starts.size())
        return text.size();
    std::size_t end = m_starts[line + 1];
    if (end > m_starts[line] && text[end - 1] == '\n')
        --end;
    if (end > m_starts[line] && text[end - 1] == '\r')
        --end;
    return end;
}

bool WrapLayout::isWrapped(std::string_view text, std::size_t line) const {
    return line + 1 < m_starts.size() && lineEnd(text, line) == m_starts[line + 1];
}

std::size_t WrapLayout::lineOf(std::size_t pos) const {
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    return static_cast<std::size_t>(it - m_starts.begin()) - 1;
}

WrapLayout::Fixed WrapLayout::xOf(std::string_view text, std::size_t line, std::size_t pos) const {
    Fixed x = 0;
    for (std::size_t i = m_starts[line]; i < pos;) {
        const Step step = stepAt(text, i, x);
        x = step.right;
        i += step.length;
    }
    return x;
}

std::size_t WrapLayout::positionAt(std::string_view text, std::size_t line, Fixed x) const {
    std::size_t end = lineEnd(text, line);
    if (isWrapped(text, line) && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    Fixed left = 0;
    for (std::size_t i = m_starts[line]; i < end;) {
        const Step step = stepAt(text, i, left);
        if (x < (left + step.right) / 2)
            return i;
        left = step.right;
        i += step.length;
    }
    return end;
}
