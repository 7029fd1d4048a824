// SPDX-License-Identifier: MIT
// voduvi-cli when its input fails or changes half-way, and how much memory it takes for big texts.
#include "CliFixture.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <utility>

namespace {

std::string RandomText(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

struct TMethodInput {
    std::string args;  // direction and method
    std::string input; // a text that spans several of the command line's pieces
    std::string result;
};

std::vector<TMethodInput> MethodInputs() {
    const std::string plain = RandomText(1 << 20, 7);
    return {
        {"encode base64", plain, TIdEncoderMIME(nullptr).EncodeText(plain)},
        {"encode uue", plain, TIdEncoderUUE(nullptr).EncodeText(plain)},
        {"encode qp", plain, TIdEncoderQuotedPrintable(nullptr).EncodeText(plain)},
        {"decode base64", TIdEncoderMIME(nullptr).EncodeText(plain), plain},
        {"decode uue", TIdEncoderUUE(nullptr).EncodeText(plain), plain},
        {"decode qp", TIdEncoderQuotedPrintable(nullptr).EncodeText(plain), plain},
    };
}

class CliFaults : public Cli {
protected:
    // Runs voduvi-cli on file with the fault preloaded, FILE given or as standard input.
    CliRun InvokeWithFault(const std::string& fault, const std::string& args, const fs::path& file, bool asStdin) {
        // The sanitizers' runtime wants to come first among the libraries; the fault library only
        // needs to come before the C library.
        const std::string environment = "env LD_PRELOAD=" + std::string(VODUVI_INPUT_FAULTS_PATH) +
                                        " VODUVI_TEST_INPUT_FAULT=" + fault + " ASAN_OPTIONS=verify_asan_link_order=0 ";
        return InvokeShell(environment + VODUVI_CLI_PATH + " " + args + (asStdin ? " <" : " ") + file.string());
    }
};

// A read that fails half-way is reported with exit 1; what was written until then stays, and it is
// the start of the result.
TEST_F(CliFaults, AReadErrorHalfWayIsReportedAndLeavesAStartOfTheResult) {
    for (const TMethodInput& m : MethodInputs()) {
        for (const bool asStdin : {false, true}) {
            SCOPED_TRACE(m.args + (asStdin ? " <FILE" : " FILE"));
            const fs::path file = WriteFile("input", m.input);
            const CliRun run = InvokeWithFault("error", m.args, file, asStdin);
            EXPECT_EQ(run.exitCode, 1);
            const std::string name = asStdin ? "standard input" : file.string();
            EXPECT_EQ(run.err, "voduvi-cli: " + name + ": Input/output error\n");
            EXPECT_LT(run.out.size(), m.result.size());
            EXPECT_TRUE(m.result.starts_with(run.out)) << "not the start of the result";
        }
    }
}

// A file that grows, shrinks or is written over while it is read never gives exit 0.
TEST_F(CliFaults, AFileThatChangesWhileItIsReadIsAnError) {
    for (const std::string change : {"grow", "shrink", "rewrite"}) {
        for (const TMethodInput& m : MethodInputs()) {
            for (const bool asStdin : {false, true}) {
                SCOPED_TRACE(change + ": " + m.args + (asStdin ? " <FILE" : " FILE"));
                const fs::path file = WriteFile("input", m.input);
                // File times are coarse: an hour back, so that the rewrite's time differs for sure.
                fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
                const CliRun run = InvokeWithFault(change, m.args, file, asStdin);
                EXPECT_EQ(run.exitCode, 1);
                const std::string name = asStdin ? "standard input" : file.string();
                EXPECT_EQ(run.err, "voduvi-cli: " + name + ": the file changed while it was read\n");
            }
        }
    }
}

// A file that keeps growing while it is read (`voduvi-cli encode base64 f | tee -a f` would fill
// the disk) is stopped as soon as more came from it than it held at open. It grows by what is read,
// so its size tells how far it was read.
TEST_F(CliFaults, AGrowingFileIsStoppedOnceItPassesItsSizeAtOpen) {
    for (const TMethodInput& m : MethodInputs()) {
        for (const bool asStdin : {false, true}) {
            SCOPED_TRACE(m.args + (asStdin ? " <FILE" : " FILE"));
            const fs::path file = WriteFile("input", m.input);
            const CliRun run = InvokeWithFault("keep-growing", m.args, file, asStdin);
            EXPECT_EQ(run.exitCode, 1);
            const std::string name = asStdin ? "standard input" : file.string();
            EXPECT_EQ(run.err, "voduvi-cli: " + name + ": the file changed while it was read\n");
            EXPECT_LT(fs::file_size(file), 3 * m.input.size()) << "read on past its size at open";
        }
    }
}

// Standard input positioned past the end of a file that does not change reads as empty, as cat
// reads it.
TEST_F(CliFaults, StandardInputPastTheEndOfAFileIsEmpty) {
    for (const std::string args : {"encode base64", "encode qp", "decode base64", "decode uue", "decode qp"}) {
        const fs::path file = WriteFile("input", "YWJj\n");
        // cat leaves the shared position at the end, and the file is then cut shorter than that.
        const CliRun run = InvokeShell("{ cat >/dev/null && truncate -s 2 " + file.string() + " && " + VODUVI_CLI_PATH +
                                       " " + args + "; } <" + file.string());
        EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, "") << args;
    }
}

// Peak memory of voduvi-cli on a big input read from a file, its output going to a file: the
// pieces, not the text. The inputs are written a piece at a time, since a child's peak starts from
// what this process holds when it forks.
class CliMemory : public Cli {
protected:
    static constexpr int kPieces = 64;
    static constexpr std::size_t kPieceBytes = 45 << 15; // whole groups, whole lines, 1.4 MiB

    // A file of pieces (kPieces unless told), each made from a piece of random bytes.
    fs::path WritePieces(const std::string& name, const std::function<std::string(const std::string&)>& make,
                         int pieces = kPieces) {
        const fs::path path = m_dir / name;
        std::ofstream file(path, std::ios::binary);
        for (int i = 0; i < pieces; ++i)
            file << make(RandomText(kPieceBytes, static_cast<unsigned>(i)));
        return path;
    }

    // The same with standard output a pipe, whose bytes land in out.
    static long PeakKiBPiped(const std::string& args, const fs::path& input, std::string& out) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            const int in = ::open(input.c_str(), O_RDONLY);
            ::dup2(in, STDIN_FILENO);
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::execl("/bin/sh", "sh", "-c", ("exec " + std::string(VODUVI_CLI_PATH) + " " + args).c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        out.clear();
        char buffer[1 << 16];
        for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(got));
        ::close(pipeEnds[0]);
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
        return usage.ru_maxrss;
    }

    static std::string Base64(const std::string& bytes) { return TIdEncoderMIME(nullptr).EncodeText(bytes); }

    // The random bytes of WritePieces' pieces.
    static std::string PiecesBytes(int pieces) {
        std::string bytes;
        for (int i = 0; i < pieces; ++i)
            bytes += RandomText(kPieceBytes, static_cast<unsigned>(i));
        return bytes;
    }
};

TEST_F(CliMemory, BigTextsPassThroughPieces) {
#ifdef VODUVI_SANITIZED
    GTEST_SKIP() << "the sanitizers keep freed memory aside, so the peak says nothing here";
#endif
    constexpr long kMostKiB = 24 << 10;
    const fs::path output = m_dir / "output";
    const auto same = [](const std::string& bytes) { return bytes; };
    const fs::path plain = WritePieces("plain", same);
    EXPECT_LT(PeakKiB("encode qp", plain, output), kMostKiB);
    EXPECT_LT(PeakKiB("encode base64", plain, output), kMostKiB);

    const auto base64 = [](const std::string& bytes) { return TIdEncoderMIME(nullptr).EncodeText(bytes); };
    EXPECT_LT(PeakKiB("decode base64", WritePieces("base64", base64), output), kMostKiB);
    // Base64 with 90 MiB of blanks inside its one group, which no cut can take apart.
    const auto blanks = [](const std::string& bytes) { return std::string(bytes.size(), ' '); };
    const fs::path spread = WritePieces("spread", blanks);
    std::ofstream(spread, std::ios::binary | std::ios::app) << "Q==";
    std::fstream(spread, std::ios::binary | std::ios::in | std::ios::out).put('Y');
    EXPECT_LT(PeakKiB("decode base64", spread, output), kMostKiB);
    EXPECT_EQ(ReadFile(output), "a");

    // Lines that end with CR alone, and one line of 90 MiB that never ends (its count comes first).
    const auto crLines = [](const std::string& bytes) {
        std::string lines = TIdEncoderUUE(nullptr).EncodeText(bytes) + "\r";
        std::erase(lines, '\n');
        return lines;
    };
    EXPECT_LT(PeakKiB("decode uue", WritePieces("cr-lines", crLines), output), kMostKiB);
    bool first = true;
    const auto oneLine = [&first](const std::string& bytes) {
        const std::string start = std::exchange(first, false) ? "#86)C" : "";
        return start + std::string(bytes.size(), 'Z');
    };
    EXPECT_LT(PeakKiB("decode uue", WritePieces("one-line", oneLine), output), kMostKiB);
    EXPECT_EQ(ReadFile(output), "abc");
}

// Quoted-printable text made of long runs that no cut may split the way other text is split: line
// breaks, blanks (which vanish only where they end the text), "=", soft line breaks and escapes
// that take one digit. Each run is 45 MiB, before a last character or ending the text.
TEST_F(CliMemory, QuotedPrintableRunsPassThroughPieces) {
#ifdef VODUVI_SANITIZED
    GTEST_SKIP() << "the sanitizers keep freed memory aside, so the peak says nothing here";
#endif
    constexpr long kMostKiB = 24 << 10;
    const fs::path output = m_dir / "output";
    const struct {
        std::string unit, end, decodedUnit;
    } runs[] = {
        {"\r\n", "x", "\r\n"}, {" \t", "x", " \t"}, {" \t", "", ""},         {" \r\n", "", "\r\n"},      {"=", "x", ""},
        {"=\r\n", "x", ""},    {"=A", "x", "\n"},   {"\r \n\t", "", "\r\n"}, {"= \r\n", "=41", " \r\n"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE("\"" + run.unit + "\" then \"" + run.end + "\"");
        const auto repeated = [&run](const std::string& bytes) {
            std::string text;
            text.reserve(bytes.size() + run.unit.size());
            while (text.size() < bytes.size())
                text += run.unit;
            return text;
        };
        const fs::path input = WritePieces("run", repeated, kPieces / 2);
        std::ofstream(input, std::ios::binary | std::ios::app) << run.end;
        EXPECT_LT(PeakKiB("decode qp", input, output), kMostKiB);
        const std::uintmax_t units = (fs::file_size(input) - run.end.size()) / run.unit.size();
        const std::string end = run.end.empty() ? "" : run.end == "=41" ? "A" : run.end;
        EXPECT_EQ(fs::file_size(output), units * run.decodedUnit.size() + end.size());
        fs::remove(input);
    }
}

// Decoding into a pipe holds the result until the input has ended: 64 MiB of it in memory, the rest
// in a temporary file; nothing is set aside for the whole input beforehand.
TEST_F(CliMemory, APipesResultPastSixtyFourMebibytesWaitsInATemporaryFile) {
    constexpr int kManyPieces = 2 * kPieces; // 180 MiB decoded
    const fs::path input = WritePieces("base64", Base64, kManyPieces);
    std::string out;
    [[maybe_unused]] const long peakKiB = PeakKiBPiped("decode base64", input, out);
    EXPECT_TRUE(out == PiecesBytes(kManyPieces)) << "the result differs, " << out.size() << " bytes";
#ifndef VODUVI_SANITIZED // they keep freed memory aside and reserve more address space than the limit
    EXPECT_LT(peakKiB, (64 + 12) << 10);
    // Under a limit of the address space well below the result.
    const CliRun limited =
        InvokeShellPiped("ulimit -v 150000; " + std::string(VODUVI_CLI_PATH) + " decode base64 " + input.string());
    EXPECT_EQ(limited.exitCode, 0) << limited.err;
    EXPECT_EQ(limited.out.size(), out.size());
#endif
}

// Base64 after an invalid character reads on for 64 MiB, blanks included, however many come: here
// the invalid character and then spaces until voduvi-cli stops reading (or 200 MiB, which it never
// should take). What it took is what was written less what the pipe still held.
TEST_F(CliMemory, Base64StopsSixtyFourMebibytesAfterAnInvalidCharacterFollowedByBlanks) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const fs::path err = m_dir / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[0], STDIN_FILENO);
        ::close(pipeEnds[1]);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(errFd, STDERR_FILENO);
        const int nullFd = ::open("/dev/null", O_WRONLY);
        ::dup2(nullFd, STDOUT_FILENO);
        ::execl(VODUVI_CLI_PATH, VODUVI_CLI_PATH, "decode", "base64", nullptr);
        ::_exit(127);
    }
    ::close(pipeEnds[0]);
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    constexpr std::int64_t kMost = std::int64_t{200} << 20;
    std::int64_t written = 0;
    const std::string spaces(1 << 16, ' ');
    for (std::string_view block = "YWJj!"; written < kMost; block = spaces) {
        const ssize_t n = ::write(pipeEnds[1], block.data(), block.size());
        if (n < 0)
            break; // voduvi-cli has ended
        written += n;
    }
    ::close(pipeEnds[1]);
    ::signal(SIGPIPE, previous);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_EQ(ReadFile(err), "voduvi-cli: -:1:5: Invalid character in DecodeToStream.\n");
    // 64 MiB after the invalid character, then the block that passed them, then what the pipe held.
    EXPECT_LE(written, (std::int64_t{64} << 20) + 5 + (256 << 10) + (1 << 20));
#ifndef VODUVI_SANITIZED
    EXPECT_LT(usage.ru_maxrss, 24 << 10);
#endif
    std::cout << "[ info ] read " << written << " bytes, peak " << usage.ru_maxrss << " KiB\n";
}

// A temporary file that cannot take the result (here: a file size limit, as a full disk would) is
// reported with its folder and the reason, and nothing reaches the pipe.
TEST_F(CliMemory, ATemporaryFileThatCannotBeWrittenIsReported) {
    const fs::path input = WritePieces("base64", Base64);
    // The limit is in 512-byte blocks; the signal it sends would end the program unreported.
    const CliRun run = InvokeShellPiped("trap '' XFSZ; ulimit -f 1000; TMPDIR=" + m_dir.string() + " " +
                                        VODUVI_CLI_PATH + " decode base64 " + input.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "voduvi-cli: temporary file in " + m_dir.string() + ": File too large\n");
}

// A lack of memory is said as the system says it, with the input's name, never as an exception's
// type. Quoted-printable under a double-byte code page decodes the whole text at once.
TEST_F(CliMemory, ALackOfMemoryIsReportedWithTheInputsName) {
#ifdef VODUVI_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    const fs::path input = m_dir / "sparse";
    std::ofstream(input, std::ios::binary).close();
    fs::resize_file(input, std::uintmax_t{300} << 20);
    const CliRun run = InvokeShellPiped("ulimit -v 150000; VODUVI_CODEPAGE=CP932 " + std::string(VODUVI_CLI_PATH) +
                                        " decode qp " + input.string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "voduvi-cli: " + input.string() + ": Cannot allocate memory\n");
}

} // namespace
