// SPDX-License-Identifier: MIT
// voduvi-cli decoding into a file open for appending (`>> out`), which other programs may append to
// while it runs: the result is held and appended at the end in one go, so that nothing needs
// cutting back and nobody else's bytes are touched.
#include "CliFixture.h"
#include "codecs/methods/IdCoderMIME.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

class CliAppend : public Cli {
protected:
    // Starts voduvi-cli decoding Base64 from a FIFO into output, opened for appending.
    pid_t StartDecoding(const fs::path& fifo, const fs::path& output) {
        const pid_t child = ::fork();
        if (child == 0) {
            const int out = ::open(output.c_str(), O_WRONLY | O_APPEND);
            ::dup2(out, STDOUT_FILENO);
            const int err = ::open((m_dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, STDERR_FILENO);
            ::execl(VODUVI_CLI_PATH, VODUVI_CLI_PATH, "decode", "base64", fifo.c_str(), nullptr);
            ::_exit(127);
        }
        return child;
    }

    static void Append(const fs::path& path, const std::string& bytes) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
};

// Another program appends a line (after cutting the file to nothing, as log rotation does) while
// the text is half read; the text then ends with a codec error or decodes. The other program's
// bytes stay, and the result follows them whole.
TEST_F(CliAppend, AnotherWritersBytesSurviveAndTheResultFollowsThemWhole) {
    const std::string plain = RandomBytes(3 << 20, 8);
    const std::string encoded = TIdEncoderMIME(nullptr).EncodeText(plain);
    const struct {
        bool rotated;
        std::string end;
        std::string after; // what follows "kept\n" (or nothing when rotated) and the other's line
        int exitCode;
    } cases[] = {
        {false, "!!!!", "", 1},
        {true, "!!!!", "", 1},
        {false, "", plain, 0},
        {true, "", plain, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rotated ? "rotated, " : "") + (c.end.empty() ? "decodes" : "codec error"));
        const fs::path fifo = m_dir / "fifo", output = WriteFile("output", "kept\n");
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const pid_t child = StartDecoding(fifo, output);
        const int feed = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(feed, 0);
        // The FIFO holds little: once this write returns, most of the half has been decoded.
        const std::size_t half = encoded.size() / 2;
        ASSERT_EQ(::write(feed, encoded.data(), half), static_cast<ssize_t>(half));
        if (c.rotated)
            fs::resize_file(output, 0);
        Append(output, "other line\n");
        const std::string rest = encoded.substr(half) + c.end;
        ASSERT_EQ(::write(feed, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
        ::close(feed);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << ReadFile(m_dir / "stderr");
        const std::string expected = (c.rotated ? "" : "kept\n") + std::string("other line\n") + c.after;
        EXPECT_TRUE(ReadFile(output) == expected) << "the output differs, " << fs::file_size(output) << " bytes";
    }
}

// A write that fails half-way (a file size limit, as a full disk would) leaves the file as it was,
// as a codec error does, for a result held in memory and for one that waited in a temporary file.
TEST_F(CliAppend, AWriteErrorLeavesTheFileAsItWas) {
    for (const std::size_t size : {std::size_t{900000}, std::size_t{66} << 20}) {
        SCOPED_TRACE(size);
        const std::string plain = RandomBytes(size, 9);
        const fs::path input = WriteFile("input", TIdEncoderMIME(nullptr).EncodeText(plain));
        const fs::path output = WriteFile("output", "kept\n");
        const std::string cli = "TMPDIR=" + m_dir.string() + " " + VODUVI_CLI_PATH + " decode base64 " + input.string();
        // The limit is in 512-byte blocks, and its signal would end the program unreported.
        // It lets the held result's temporary file take it whole, but not the output.
        const std::string limit = "ulimit -f " + std::to_string(size / 512) + "; ";
        const CliRun full = InvokeShell("(trap '' XFSZ; " + limit + cli + " >>" + output.string() + ")");
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_EQ(full.err, "voduvi-cli: standard output: File too large\n");
        EXPECT_EQ(ReadFile(output), "kept\n");

        const CliRun done = InvokeShell("(" + cli + " >>" + output.string() + ")");
        EXPECT_EQ(done.exitCode, 0) << done.err;
        EXPECT_TRUE(ReadFile(output) == "kept\n" + plain) << "the output differs";
    }
}

// An append-only file (chattr +a) can only be opened for appending, so it gets the held result:
// a codec error leaves it as it was. Needs root for chattr (CI runs as root).
TEST_F(CliAppend, AnAppendOnlyOutputIsLeftAsItWasByACodecError) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "chattr +a needs root";
    const std::string encoded = TIdEncoderMIME(nullptr).EncodeText(RandomBytes(900000, 6)) + "!!!!";
    const fs::path input = WriteFile("input", encoded), output = WriteFile("output", "kept\n");
    if (std::system(("chattr +a " + output.string() + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "this file system has no append-only attribute";
    const std::string cli = VODUVI_CLI_PATH;
    const CliRun run = InvokeShell("(" + cli + " decode base64 " + input.string() + " >>" + output.string() + ")");
    std::system(("chattr -a " + output.string()).c_str());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadFile(output), "kept\n");
    EXPECT_EQ(run.err, "voduvi-cli: " + input.string() + ":1:" + std::to_string(encoded.size() - 3) +
                           ": Invalid character in DecodeToStream.\n");
}

} // namespace
