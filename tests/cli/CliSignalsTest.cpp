// SPDX-License-Identifier: MIT
// voduvi-cli ended by a signal while it decodes into a file written at its end: the file is cut
// back to what it held, and the exit status is the signal's.
#include "CliFixture.h"
#include "codecs/methods/IdCoderMIME.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace {

class CliSignals : public Cli {
protected:
    // Starts voduvi-cli decoding Base64 from a FIFO into output, written at its end (not opened for
    // appending, which would hold the result). The signals' actions are set for the child as a
    // shell would leave them, not as the test runner has them.
    pid_t StartDecoding(const fs::path& fifo, const fs::path& output, bool hangupIgnored) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP})
                ::signal(signal, SIG_DFL);
            if (hangupIgnored)
                ::signal(SIGHUP, SIG_IGN); // as nohup starts it
            const int out = ::open(output.c_str(), O_WRONLY);
            ::lseek(out, 0, SEEK_END);
            ::dup2(out, STDOUT_FILENO);
            ::execl(VODUVI_CLI_PATH, VODUVI_CLI_PATH, "decode", "base64", fifo.c_str(), nullptr);
            ::_exit(127);
        }
        return child;
    }

    // Waits until path holds more than bytes (decoded pieces have been written), for at most a
    // minute.
    static bool WaitForGrowth(const fs::path& path, std::uintmax_t bytes) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (fs::file_size(path) <= bytes) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A Base64 text of 3 MiB of random bytes, which the command line decodes in several pieces.
    static std::string Encoded() {
        std::mt19937 random(3);
        std::string bytes(3 << 20, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        return TIdEncoderMIME(nullptr).EncodeText(bytes);
    }
};

// The signal comes while the program waits for more input, with pieces already written.
TEST_F(CliSignals, IntTermAndHupCutTheOutputBackAndEndAsTheSignal) {
    const std::string encoded = Encoded();
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path fifo = m_dir / "fifo", output = WriteFile("output", "kept\n");
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const pid_t child = StartDecoding(fifo, output, false);
        const int feed = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(feed, 0);
        ASSERT_EQ(::write(feed, encoded.data(), encoded.size() / 2), static_cast<ssize_t>(encoded.size() / 2));
        ASSERT_TRUE(WaitForGrowth(output, 5)) << "nothing was decoded";
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(feed);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(ReadFile(output), "kept\n");
    }
}

// A signal that was ignored when the program started stays ignored: the run goes on to its end.
TEST_F(CliSignals, AnIgnoredHangupStaysIgnored) {
    const std::string encoded = Encoded();
    const fs::path fifo = m_dir / "fifo", output = WriteFile("output", "kept\n");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = StartDecoding(fifo, output, true);
    const int feed = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(feed, 0);
    ASSERT_EQ(::write(feed, encoded.data(), encoded.size() / 2), static_cast<ssize_t>(encoded.size() / 2));
    ASSERT_TRUE(WaitForGrowth(output, 5)) << "nothing was decoded";
    ::kill(child, SIGHUP);
    const std::size_t rest = encoded.size() - encoded.size() / 2;
    ASSERT_EQ(::write(feed, encoded.data() + encoded.size() / 2, rest), static_cast<ssize_t>(rest));
    ::close(feed);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_TRUE(ReadFile(output) == "kept\n" + TIdDecoderMIME(nullptr).DecodeText(encoded));
}

} // namespace
