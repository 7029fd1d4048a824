// SPDX-License-Identifier: MIT
// Runs the built voduvi-cli through the shell in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// "LINE:COLUMN" of text[offset], counted byte by byte as the rule says: LF, CR LF and a lone CR each
// end a line, and a line break belongs to the line it ends.
inline std::string LineColumnOf(const std::string& text, std::size_t offset) {
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    return std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

// The largest resident size, in KiB, of one run of voduvi-cli with args from input to output.
inline long PeakKiB(const std::string& args, const fs::path& input, const fs::path& output) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::execl("/bin/sh", "sh", "-c", ("exec " + std::string(VODUVI_CLI_PATH) + " " + args).c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
    return usage.ru_maxrss;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("voduvi-cli-test-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path WriteFile(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // args is appended to the command line as it stands; stdinBytes feeds standard input (a
    // regular file); environment ("NAME=value ...") is set for the program alone.
    CliRun Invoke(const std::string& args, const std::string& stdinBytes = "", const std::string& environment = "") {
        const fs::path in = WriteFile("stdin", stdinBytes);
        return InvokeShell("env " + environment + " " + std::string(VODUVI_CLI_PATH) + " " + args + " <" + in.string());
    }

    // A shell command line, with its standard output (a regular file) and error caught.
    CliRun InvokeShell(const std::string& command) {
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr";
        const int status = std::system((command + " >" + out.string() + " 2>" + err.string()).c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    // The same with standard output a pipe.
    CliRun InvokeShellPiped(const std::string& command) {
        const fs::path out = m_dir / "stdout", err = m_dir / "stderr", status = m_dir / "status";
        const std::string line =
            "{ " + command + " 2>" + err.string() + "; echo $? >" + status.string() + "; } | cat >" + out.string();
        if (std::system(line.c_str()) != 0)
            ADD_FAILURE() << "the pipe failed: " << line;
        return {std::stoi(ReadFile(status)), ReadFile(out), ReadFile(err)};
    }

    fs::path m_dir;
};
