// SPDX-License-Identifier: MIT
// Reading a file for a text field: regular files whole, streams (FIFOs, devices) a step at a time and
// only when ready, never more than the limit.
#include "core/text/TextFileReader.h"
#include "core/text/TextFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

constexpr std::size_t kNoLimit = std::size_t{1} << 40;

class TextFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/voduvi-reader-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Fifo() {
        const std::string path = m_dir + "/fifo";
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // Reads a stream as the window does: each step only once the descriptor is ready.
    static std::string ReadStream(TextFileReader& reader) {
        while (true) {
            pollfd ready{reader.Descriptor(), POLLIN, 0};
            EXPECT_EQ(::poll(&ready, 1, 10000), 1);
            if (reader.ReadAvailable() == TextFileReader::Step::Done)
                return reader.TakeText();
        }
    }

    std::string m_dir;
};

TEST_F(TextFileReaderTest, RegularFilesAreReadWholeInOneStep) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"empty", "", ""},
        {"line breaks become CR LF", "a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
        {"NUL is a byte like any other", "\0a\0\nb\0"s, "\0a\0\r\nb\0"s},
        {"bigger than one read", std::string(200000, 'x') + "\n", std::string(200000, 'x') + "\r\n"},
    };
    for (const auto& c : cases) {
        TextFileReader reader(Write("file", c.bytes), kNoLimit);
        EXPECT_FALSE(reader.IsStream()) << c.name;
        EXPECT_EQ(reader.ReadAvailable(), TextFileReader::Step::Done) << c.name;
        EXPECT_EQ(reader.TakeText(), c.text) << c.name;
    }
}

// procfs says 0 for the size of a file that holds text: it is read to its end, as cat reads it.
TEST_F(TextFileReaderTest, ProcFilesReadToTheirEnd) {
    TextFileReader reader("/proc/self/status", kNoLimit);
    ASSERT_EQ(reader.ReadAvailable(), TextFileReader::Step::Done);
    EXPECT_NE(reader.TakeText().find("Name:"), std::string::npos);
}

TEST_F(TextFileReaderTest, MoreThanTheLimitIsRefused) {
    const std::string path = Write("big", std::string(1000, 'x'));
    EXPECT_THROW(TextFileReader(path, 999), std::length_error);
    TextFileReader exact(path, 1000);
    EXPECT_EQ(exact.ReadAvailable(), TextFileReader::Step::Done);
    EXPECT_EQ(exact.TakeText().size(), 1000u);
}

// /dev/zero never ends: reading stops, with the field's own error, as soon as the limit is passed.
TEST_F(TextFileReaderTest, ADeviceThatNeverEndsStopsAtTheLimit) {
    TextFileReader reader("/dev/zero", 10u << 20);
    ASSERT_TRUE(reader.IsStream());
    try {
        for (int step = 0; reader.ReadAvailable() == TextFileReader::Step::Waiting;)
            ASSERT_LT(++step, 10000);
        FAIL() << "/dev/zero ended";
    } catch (const std::length_error& error) {
        EXPECT_STREQ(error.what(), "Text exceeds memo capacity");
    }
}

TEST_F(TextFileReaderTest, AnEmptyDeviceEnds) {
    TextFileReader reader("/dev/null", kNoLimit);
    EXPECT_EQ(ReadStream(reader), "");
}

// Opening a FIFO that nobody writes does not wait, and it is not ready until a writer comes; then
// everything written is read, in as many steps as it comes, to the writer's end.
TEST_F(TextFileReaderTest, AFifoIsOpenedAtOnceAndReadWhenWritten) {
    const std::string path = Fifo();
    TextFileReader reader(path, kNoLimit);
    ASSERT_TRUE(reader.IsStream());
    pollfd ready{reader.Descriptor(), POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 50), 0) << "ready before any writer";

    const std::string sent = "one\ntwo\0"s + std::string(3 << 20, 'z');
    std::thread writer([&] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        for (std::size_t at = 0; at < sent.size();) {
            const ssize_t n = ::write(fd, sent.data() + at, std::min<std::size_t>(sent.size() - at, 100000));
            ASSERT_GT(n, 0);
            at += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    const std::string text = ReadStream(reader);
    writer.join();
    EXPECT_EQ(text, ToCrLfLineBreaks(sent));
}

TEST_F(TextFileReaderTest, WhatCannotBeOpenedSaysWhy) {
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {m_dir + "/missing", "Cannot open file \"" + m_dir + "/missing\". No such file or directory"},
        {m_dir, "Cannot open file \"" + m_dir + "\". Is a directory"},
    };
    for (const auto& c : cases) {
        try {
            TextFileReader reader(c.path, kNoLimit);
            ADD_FAILURE() << c.path << " opened";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
}

} // namespace
