// SPDX-License-Identifier: MIT
// Texts longer than a 32-bit count: every encoder takes all of them, and the encoders' byte count
// still limits what it asks for. The long texts are made as they are read and the encoded text is
// checked as it is written, so no test holds gigabytes.
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr std::int64_t kPastCount = std::int64_t{kAllBytes} + 1000;

char PatternByte(std::int64_t position) {
    return static_cast<char>('a' + position % 26);
}

std::string PatternBytes(std::int64_t from, std::int64_t to) {
    std::string bytes;
    for (std::int64_t p = from; p < to; ++p)
        bytes += PatternByte(p);
    return bytes;
}

// A source of the given size whose bytes are made as they are read; it holds none of them.
class TPatternStream : public TStream {
public:
    TPatternStream(std::int64_t size, std::int64_t position) : m_size(size), m_position(position) {}

    std::int64_t Size() const override { return m_size; }
    std::int64_t Position() const override { return m_position; }
    void SetPosition(std::int64_t position) override { m_position = position; }
    std::int64_t Read(void* buffer, std::int64_t count) override {
        const std::int64_t moved = std::clamp<std::int64_t>(count, 0, m_size - m_position);
        // Whole repeats of the pattern, so that a copy from any offset into it is one memcpy.
        static const std::string repeats = PatternBytes(0, 26 * 4096);
        auto* out = static_cast<char*>(buffer);
        for (std::int64_t done = 0; done < moved;) {
            const std::int64_t offset = (m_position + done) % 26;
            const std::int64_t take = std::min<std::int64_t>(moved - done, 26 * 4095);
            std::memcpy(out + done, repeats.data() + offset, static_cast<std::size_t>(take));
            done += take;
        }
        m_position += moved;
        return moved;
    }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }

private:
    std::int64_t m_size;
    std::int64_t m_position;
};

// Counts what is written and keeps only its end.
class TTailSink : public TStream {
public:
    std::int64_t Size() const override { return m_written; }
    std::int64_t Position() const override { return m_written; }
    void SetPosition(std::int64_t) override { ADD_FAILURE() << "an encoder only appends"; }
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        m_tail.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
        if (m_tail.size() > 2 * kKept)
            m_tail.erase(0, m_tail.size() - kKept);
        m_written += count;
        return count;
    }

    std::int64_t Written() const { return m_written; }
    std::string Tail() const { return m_tail.substr(m_tail.size() - std::min(m_tail.size(), kKept)); }

private:
    static constexpr std::size_t kKept = 400;
    std::string m_tail;
    std::int64_t m_written = 0;
};

// The encoded text's end, cut at a place from which it decodes on its own.
using TDecodableEnd = std::function<std::string(const std::string& tail)>;

std::string AfterFirstLineBreak(const std::string& tail) {
    return tail.substr(tail.find("\r\n") + 2);
}

std::string WholeGroups(const std::string& tail) {
    return tail.substr(tail.size() % 4);
}

struct LongTextCase {
    const char* name;
    std::function<std::unique_ptr<TIdEncoder>()> makeEncoder;
    std::function<std::unique_ptr<TIdDecoder>()> makeDecoder;
    // The length of the encoded text of n bytes of the pattern.
    std::function<std::int64_t(std::int64_t n)> encodedLength;
    TDecodableEnd decodableEnd;
};

std::int64_t LinesLength(std::int64_t n) {
    const std::int64_t lines = (n + 44) / 45;
    return (n + 2) / 3 * 4 + lines + 2 * (lines - 1);
}

const LongTextCase kCases[] = {
    {"base64", [] { return std::make_unique<TIdEncoderMIME>(nullptr); },
     [] { return std::make_unique<TIdDecoderMIME>(nullptr); }, [](std::int64_t n) { return (n + 2) / 3 * 4; },
     WholeGroups},
    {"uue", [] { return std::make_unique<TIdEncoderUUE>(nullptr); },
     [] { return std::make_unique<TIdDecoderUUE>(nullptr); }, LinesLength, AfterFirstLineBreak},
    {"xxe", [] { return std::make_unique<TIdEncoderXXE>(nullptr); },
     [] { return std::make_unique<TIdDecoderXXE>(nullptr); }, LinesLength, AfterFirstLineBreak},
    // Letters only: each line closes after 72 of them with "=" and CR LF, none after the last.
    {"quoted-printable", [] { return std::make_unique<TIdEncoderQuotedPrintable>(nullptr); },
     [] { return std::make_unique<TIdDecoderQuotedPrintable>(nullptr); },
     [](std::int64_t n) { return n + n / 72 * 3 - (n % 72 == 0 ? 2 : 0); }, AfterFirstLineBreak},
};

TEST(LongText, EveryEncoderTakesAllOfATextPastTheLargestCount) {
    for (const LongTextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TPatternStream source(kPastCount, 0);
        TTailSink sink;
        c.makeEncoder()->EncodeToStream(source, kAllBytes, sink);

        EXPECT_EQ(source.Position(), kPastCount);
        EXPECT_EQ(sink.Written(), c.encodedLength(kPastCount));
        const std::string end = c.makeDecoder()->DecodeText(c.decodableEnd(sink.Tail()));
        ASSERT_FALSE(end.empty());
        EXPECT_EQ(end, PatternBytes(kPastCount - static_cast<std::int64_t>(end.size()), kPastCount));
    }
}

// Encode of a source that reports a size past the largest count, positioned near its end: the
// same bytes as the text of those bytes alone.
TEST(LongText, EncodeFromFarIntoALongSourceTakesWhatRemains) {
    constexpr std::int64_t kStart = std::int64_t{3} << 31;
    for (const LongTextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TPatternStream source(kStart + 200, kStart);
        const std::string expected = c.makeEncoder()->EncodeText(PatternBytes(kStart, kStart + 200));
        EXPECT_EQ(c.makeEncoder()->Encode(source, kAllBytes), expected);
        EXPECT_EQ(source.Position(), kStart + 200);
    }
}

TEST(LongText, ASmallerCountStillLimitsWhatIsTaken) {
    struct Row {
        std::int64_t size, position;
        std::int32_t count;
        std::int64_t taken;
    };
    const Row rows[] = {
        {kPastCount, 0, kAllBytes, kPastCount},
        {kPastCount, 0, kAllBytes - 1, kAllBytes - 1},
        {kPastCount, 0, 300, 300},
        {kPastCount, kPastCount - 7, kAllBytes, 7},
        {kPastCount, kPastCount - 7, 300, 7},
        {10, 10, kAllBytes, 0},
        {10, 0, 0, 0},
        {10, 0, -5, 0},
    };
    for (const Row& row : rows) {
        const TPatternStream source(row.size, row.position);
        EXPECT_EQ(BytesToEncode(source, row.count), row.taken)
            << "size " << row.size << ", position " << row.position << ", count " << row.count;
    }
    // And the encoders go by it: 300 bytes of a long source.
    for (const LongTextCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TPatternStream source(kPastCount, 0);
        const std::string expected = c.makeEncoder()->EncodeText(PatternBytes(0, 300));
        EXPECT_EQ(c.makeEncoder()->Encode(source, 300), expected);
        EXPECT_EQ(source.Position(), 300);
    }
}

} // namespace
