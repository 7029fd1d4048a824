// SPDX-License-Identifier: MIT
// voduvi-cli's forms of Base64: base64url, --no-padding, --wrap, --line-break and --ignore-garbage,
// beside the usual command-line tools.
#include "CliFixture.h"
#include "codecs/methods/IdCoderBase64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The same seed always gives the same bytes, so a second call can rebuild input already written to
// a file.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// True when the shell's command -v finds the tool, that is, when it exits with 0.
bool HaveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Turns each LF into CR LF and keeps every other byte, so "a\nb" becomes "a\r\nb".
std::string Crlf(const std::string& text) {
    std::string out;
    for (const char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST_F(Cli, Base64OptionsInEveryFormAndPlace) {
    const std::string path = WriteFile("bytes", RandomBytes(1000, 1)).string();
    // The expected text is the coder's own, with no padding and an LF after each 60 characters.
    const std::string expected = TIdEncoderBase64(nullptr, {.padding = false, .lineChars = 60, .lineBreak = "\n"})
                                     .EncodeText(RandomBytes(1000, 1));
    // The options can stand before or after the method, joined to their value or apart; the last
    // --line-break given wins, so crlf followed by lf means lf.
    for (const std::string& args :
         {"encode base64 -w 60 --line-break=lf --no-padding " + path,
          "encode base64 -w60 --line-break lf --no-padding " + path,
          "--wrap=60 encode --no-padding base64 " + path + " --line-break=lf",
          "encode base64 --wrap 60 --line-break=crlf --line-break=lf --no-padding -- " + path}) {
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.exitCode, 0) << args;
        EXPECT_EQ(run.out, expected) << args;
        EXPECT_EQ(run.err, "") << args;
    }
    // After "--" a name may start with "-".
    WriteFile("-w", "abc");
    // Running in m_dir makes "-w" a relative file name, which "--" lets through as a name rather
    // than an option.
    EXPECT_EQ(InvokeShell("cd " + m_dir.string() + " && " + VODUVI_CLI_PATH + " encode base64url -- -w").out, "YWJj");
}

TEST_F(Cli, MisplacedOrWrongBase64OptionsAreUsageErrors) {
    // Each fails with exit code 2 and a usage text: a missing, non-numeric, negative,
    // trailing-junk or overflowing width, options that only fit encoding (-w, --no-padding,
    // --line-break) or only decoding (-i), options on methods that do not take them, and unknown
    // options.
    for (const std::string args : {"encode base64 --wrap",
                                   "encode base64 -w",
                                   "encode base64 -w x",
                                   "encode base64 -w -1",
                                   "encode base64 -w 7x",
                                   "encode base64 --wrap=",
                                   "encode base64 -w 99999999999999999999",
                                   "encode base64 --line-break=cr",
                                   "encode base64 --line-break",
                                   "decode base64 -w 76",
                                   "decode base64url --no-padding",
                                   "decode base64 --line-break=lf",
                                   "encode base64 -i",
                                   "encode base64url --ignore-garbage",
                                   "encode uue -w 76",
                                   "encode qp --no-padding",
                                   "decode xxe -i",
                                   "encode base64 --bogus",
                                   "encode base64 -x",
                                   "decode base64 -iw"}) {
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err.find("Usage: voduvi-cli"), std::string::npos) << args;
    }
}

TEST_F(Cli, UrlSafeBase64BothWaysWithItsErrorsPlaced) {
    // 0xFB 0xFF give "-_8=" in the URL alphabet and "+/8" in the standard one, without padding.
    EXPECT_EQ(Invoke("encode base64url", "\xfb\xff").out, "-_8=");
    EXPECT_EQ(Invoke("encode base64url --no-padding", "\xfb\xff").out, "-_8");
    EXPECT_EQ(Invoke("encode base64 --no-padding", "\xfb\xff").out, "+/8");
    EXPECT_EQ(Invoke("decode base64url", "eyJxIjoi0ZHQu9C60Lg_In0").out, "{\"q\":\"ёлки?\"}");
    EXPECT_EQ(Invoke("decode base64url", "-_8=\n").out, "\xfb\xff");
    const struct {
        std::string args, text, err;
    } failures[] = {
        {"decode base64url", "YWJj\nYW+j", "voduvi-cli: -:2:3: Invalid character in DecodeToStream.\n"},
        {"decode base64url", "YWJjZ", "voduvi-cli: -:1:5: Uneven size in DecodeToStream.\n"},
        {"decode base64", "YW-j", "voduvi-cli: -:1:3: Invalid character in DecodeToStream.\n"},
        {"decode base64url -i", "YW+jZ!Z", "voduvi-cli: -:1:7: Uneven size in DecodeToStream.\n"},
    };
    for (const auto& f : failures) {
        const CliRun run = Invoke(f.args, f.text);
        EXPECT_EQ(run.exitCode, 1) << f.args << " " << f.text;
        EXPECT_EQ(run.out, "") << f.args << " " << f.text;
        EXPECT_EQ(run.err, f.err) << f.args << " " << f.text;
    }
    // -i skips "+", ".", the two bytes of a UTF-8 letter and CR LF, leaving "YWJjZA", which
    // decodes to "abcd" unpadded.
    EXPECT_EQ(Invoke("decode base64url -i", "YW+Jj.\xd0\x90Z\r\nA").out, "abcd");
    // In the standard alphabet "-" and "_" are garbage, so "YWJj" is left, which is "abc".
    EXPECT_EQ(Invoke("decode base64 --ignore-garbage", "YW-J_j").out, "abc");
}

// Lines across voduvi-cli's blocks: the same from a file and from a pipe, whatever the width.
TEST_F(Cli, WrappedOutputIsTheCodersWholeText) {
    // 1000003 bytes is not a multiple of three, and widths from 1 to 1000, including 77, let lines
    // cross block boundaries at different points.
    const std::string bytes = RandomBytes(1000003, 9);
    const fs::path path = WriteFile("big", bytes);
    for (const std::size_t width : {1u, 64u, 76u, 77u, 1000u}) {
        const std::string expected =
            TIdEncoderBase64(nullptr, {.alphabet = TBase64Alphabet::Url, .lineChars = width}).EncodeText(bytes);
        const std::string args = " encode base64url -w " + std::to_string(width);
        // EXPECT_TRUE on == reports only the width, so a mismatch does not print a megabyte of
        // text.
        EXPECT_TRUE(Invoke(args + " " + path.string()).out == expected) << width;
        EXPECT_TRUE(InvokeShellPiped("cat " + path.string() + " | " + VODUVI_CLI_PATH + args).out == expected) << width;
    }
}

// coreutils writes lines of 76 by default, LF after every line, the last one too (but for -w 0).
TEST_F(Cli, AgreesWithTheUsualTools) {
    if (!HaveTool("base64") || !HaveTool("basenc"))
        GTEST_SKIP() << "coreutils' base64 and basenc are missing";
    // 57 bytes make exactly one 76-character line, so 56, 57 and 58 test the edge of the first
    // line break.
    for (const std::size_t size : {0u, 1u, 56u, 57u, 58u, 1000u, 300001u}) {
        SCOPED_TRACE(size);
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        const std::string in = WriteFile("in", bytes).string();
        // coreutils ends non-empty output with an LF that voduvi-cli does not write; empty input
        // gives no output from either.
        const std::string tail = size == 0 ? "" : "\n";
        const CliRun url = InvokeShell("basenc --base64url " + in);
        const CliRun mime = InvokeShell("base64 -w 76 " + in);
        const CliRun oneLine = InvokeShell("basenc --base64url -w 0 " + in);
        EXPECT_EQ(Invoke("encode base64url -w 76 --line-break=lf " + in).out + tail, url.out);
        EXPECT_EQ(Invoke("encode base64 -w 76 --line-break=lf " + in).out + tail, mime.out);
        // Without --line-break, lines end in CR LF, so both sides are compared after Crlf.
        EXPECT_EQ(Invoke("encode base64 --wrap=76 " + in).out + Crlf(tail), Crlf(mime.out));
        // Without -w the URL output is one line, like basenc -w 0.
        EXPECT_EQ(Invoke("encode base64url " + in).out, oneLine.out); // -w 0 adds no LF
        std::string unpadded = oneLine.out;
        // Dropping every "=" from the padded line gives the --no-padding output.
        std::erase(unpadded, '=');
        EXPECT_EQ(Invoke("encode base64url --no-padding " + in).out, unpadded);
        EXPECT_TRUE(Invoke("decode base64url", url.out).out == bytes);
        EXPECT_TRUE(Invoke("decode base64url", unpadded).out == bytes);
        EXPECT_TRUE(Invoke("decode base64", mime.out).out == bytes);
        const std::string lf = WriteFile("lf", Invoke("encode base64url -w 76 --line-break=lf " + in).out).string();
        EXPECT_TRUE(InvokeShell("basenc -d --base64url " + lf).out == bytes);
        // coreutils takes CR for garbage.
        const std::string crlf = WriteFile("crlf", Invoke("encode base64 -w 76 " + in).out).string();
        EXPECT_TRUE(InvokeShell("base64 -d -i " + crlf).out == bytes);
    }
    // Both decoders skip the same garbage bytes here and are expected to give the same output.
    const std::string garbage = "YW*Jj\x01Z!A==";
    EXPECT_EQ(Invoke("decode base64 -i", garbage).out, InvokeShell("printf 'YW*Jj\\001Z!A==' | base64 -d -i").out);
}

} // namespace
