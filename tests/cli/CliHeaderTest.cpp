// SPDX-License-Identifier: MIT
// voduvi-cli decode header and encode header: the code page of the output, placed errors that
// write nothing, misplaced options, the round trip, big inputs cut into blocks anywhere, and
// endless lines in small memory.
#include "codecs/methods/EncodedWords.h"

#include "CliFixture.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Encoded words in Q and B form and in several charsets, a folded line whose word continues the
// Subject, a word with an unknown encoding letter that must stay as written, and a word after the
// blank line that is decoded as well.
const std::string kBlock = "From: =?UTF-8?Q?=D0=98=D0=B2=D0=B0=D0=BD?= <ivan@example.org>\r\n"
                           "Subject: =?koi8-r?B?8NLJ18XUIMnaIPfP0svV1Nk=?=\r\n"
                           " =?windows-1251?Q?=21?=\r\n"
                           "X-Plain: =?utf-8?X?stays?=\r\n"
                           "\r\n"
                           "Body =?utf-8?q?too?=\r\n";
// The expected UTF-8 text: the fold and the blank between adjacent words vanish, so the Subject
// becomes one line, and CR LF line ends are kept.
const std::string kBlockUtf8 = "From: Иван <ivan@example.org>\r\n"
                               "Subject: Привет из Воркуты!\r\n"
                               "X-Plain: =?utf-8?X?stays?=\r\n"
                               "\r\n"
                               "Body too\r\n";

// Passed to env, this removes the variable so that only the locale or an option can choose the
// code page; the trailing blank keeps it apart from what follows.
const std::string kNoCodePage = "-u VODUVI_CODEPAGE ";

// Three sources of the output code page: the locale alone, --codepage over a UTF-8 locale, and
// VODUVI_CODEPAGE over a UTF-8 locale.
TEST_F(Cli, DecodeHeaderWritesTheNamedCodePageOrElseTheLocales) {
    const CliRun utf8 = Invoke("decode header", kBlock, kNoCodePage + "LC_ALL=C.UTF-8");
    ASSERT_EQ(utf8.exitCode, 0) << utf8.err;
    EXPECT_EQ(utf8.out, kBlockUtf8);

    const CliRun cp1251 =
        Invoke("decode header --codepage CP1251 -", "Subject: =?koi8-r?B?8NLJ18XU?=", kNoCodePage + "LC_ALL=C.UTF-8");
    ASSERT_EQ(cp1251.exitCode, 0) << cp1251.err;
    EXPECT_EQ(cp1251.out, "Subject: \xCF\xF0\xE8\xE2\xE5\xF2");

    const CliRun koi8 = Invoke("decode header", "=?windows-1251?Q?=CF?=", "VODUVI_CODEPAGE=KOI8-R LC_ALL=C.UTF-8");
    ASSERT_EQ(koi8.exitCode, 0) << koi8.err;
    EXPECT_EQ(koi8.out, "\xF0");
}

TEST_F(Cli, DecodeHeaderErrorsArePlacedAndWriteNothing) {
    const fs::path output = m_dir / "out";
    const std::string text = "Subject: ok\nFrom: x =?utf-8?Q?=D0=98?=\n";
    // Under the C locale the decoded Cyrillic character cannot be written, and the first line was
    // already fine.
    const CliRun ascii = InvokeShell("env " + kNoCodePage + "LC_ALL=C " + VODUVI_CLI_PATH + " decode header " +
                                     WriteFile("in", text).string() + " >" + output.string());
    EXPECT_EQ(ascii.exitCode, 1);
    EXPECT_EQ(ascii.err, "voduvi-cli: " + (m_dir / "in").string() +
                             ":2:9: Character not in the code page in an "
                             "encoded word.\n");
    // Nothing reaches the output, not even the good first line.
    EXPECT_EQ(ReadFile(output), "");

    const CliRun unknown = Invoke("decode header", "a\n\nb =?x-nothing?b?QQ==?=", "LC_ALL=C.UTF-8");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.out, "");
    // Standard input is named "-"; "b " takes 2 bytes, so the word is placed at 3:3.
    EXPECT_EQ(unknown.err, "voduvi-cli: -:3:3: Unknown charset x-nothing in an encoded word.\n");

    const CliRun lineBreak = Invoke("encode header", "one\ntwo\n");
    EXPECT_EQ(lineBreak.exitCode, 1);
    EXPECT_EQ(lineBreak.out, "");
    // "one" takes three bytes, so the LF is column 4; encode header takes a single line.
    EXPECT_EQ(lineBreak.err, "voduvi-cli: -:1:4: Line break in a header's text.\n");
}

TEST_F(Cli, HeaderMethodsTakeNoOptionsForFileNames) {
    for (const std::string args :
         {"decode header --wrap=76", "encode header -x", "decode header a b", "header decode", "decode headers"}) {
        const CliRun run = Invoke(args);
        // Exit 2 is the usage error for each misplaced option, extra file or misspelt method.
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out, "") << args;
    }
    const CliRun help = Invoke("decode header --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("header"), std::string::npos);
}

TEST_F(Cli, EncodeHeaderComesBackThroughDecodeHeader) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Привет из Воркуты, это длинная тема письма для проверки переноса строк ё 😀\n"},
        {"--codepage CP1251", "\xCF\xF0\xE8\xE2\xE5\xF2 \xE8\xE7 \xC2\xEE\xF0\xEA\xF3\xF2\xFB, \x98 and more text "
                              "so that it takes two words"},
        {"", "plain ASCII"},
    };
    for (const auto& [option, text] : cases) {
        const fs::path in = WriteFile("value", text);
        // An empty option leaves a leading blank on the command line, which the shell ignores.
        const CliRun encoded = Invoke(option + " encode header " + in.string(), "", kNoCodePage + "LC_ALL=C");
        ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
        // The encoded text uses only ASCII letters, digits, "+/=?-", blanks and LF.
        EXPECT_EQ(
            encoded.out.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=?-\n "),
            std::string::npos);
        const CliRun decoded = Invoke(option + " decode header", encoded.out, kNoCodePage + "LC_ALL=C.UTF-8");
        ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
        // A final LF of the value does not come back through the round trip.
        EXPECT_EQ(decoded.out, text.ends_with('\n') ? text.substr(0, text.size() - 1) : text);
    }
}

// Lines of a length that no block size divides put words, gaps and folds across every block
// boundary; a file and a pipe give what the decoder gives for the whole text.
TEST_F(Cli, BigHeaderTextsDecodeAcrossEveryBlockBoundary) {
    std::string text;
    // The counter makes the line length vary, so lines fall across block boundaries at many
    // offsets; the line ends in an unfinished word.
    for (int i = 0; text.size() < (3 << 20); ++i)
        text += "Subject: =?utf-8?b?0IHQ?=\r\n =?UTF-8?B?u9C60LA=?= " + std::to_string(i) +
                " =?koi8-r?q?=F0=D2=C9?=\t=?windows-1251?Q?=E2=E5=F2?= =?x?q?\r\n";
    // The library decodes the whole text at once, and the program must match it however it cuts
    // its blocks.
    const std::string expected = DecodeEncodedWords(text, AnsiCodePage::Load("UTF-8"));
    const fs::path in = WriteFile("big", text);
    const std::string cli = std::string(VODUVI_CLI_PATH) + " --codepage UTF-8 decode header ";
    const CliRun file = InvokeShell(cli + in.string());
    ASSERT_EQ(file.exitCode, 0) << file.err;
    EXPECT_TRUE(file.out == expected);
    // A pipe gives no size up front, so the blocks are cut as reads arrive.
    const CliRun piped = InvokeShellPiped("cat " + in.string() + " | " + cli);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_TRUE(piped.out == expected);

    // An error far in is placed on its own line.
    const fs::path bad = WriteFile("bad", text + "X: =?utf-8?q?=FF?=\r\n");
    const CliRun failed =
        InvokeShell(std::string(VODUVI_CLI_PATH) + " --codepage CP1251 decode header " + bad.string());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    // The big text ends with a line break, so the word after "X: " lands on a new last line at
    // column 4.
    EXPECT_EQ(failed.err, "voduvi-cli: " + bad.string() + ":" + LineColumnOf(text + "X: ", text.size() + 3) +
                              ": Invalid character for its charset in an encoded word.\n");
}

// A line that never closes its word and a line of adjacent words that never ends pass through a
// few blocks of memory, written as they go.
TEST_F(Cli, EndlessLinesDecodeInSmallMemory) {
    constexpr std::size_t kSize = 48 << 20;
    const fs::path output = m_dir / "out";
    {
        std::ofstream open(m_dir / "open", std::ios::binary);
        open << "Subject: =?utf-8?q?";
        const std::string as(1 << 20, 'a');
        for (std::size_t i = 0; i < kSize / as.size(); ++i)
            open << as;
        std::ofstream words(m_dir / "words", std::ios::binary);
        std::string run;
        while (run.size() < (1 << 20))
            run += "=?utf-8?q?=D0=98?= ";
        for (std::size_t i = 0; i < kSize / run.size(); ++i)
            words << run;
    }
    const long openKiB = PeakKiB("--codepage UTF-8 decode header", m_dir / "open", output);
    // A word that never closes passes through byte for byte.
    EXPECT_EQ(fs::file_size(output), fs::file_size(m_dir / "open"));
    const long wordsKiB = PeakKiB("--codepage UTF-8 decode header", m_dir / "words", output);
    // Each 19-byte word decodes to 2 bytes and the blanks between words vanish; the last word's
    // trailing blank stays, hence the 1.
    EXPECT_EQ(fs::file_size(output), fs::file_size(m_dir / "words") / 19 * 2 + 1);
#ifndef VODUVI_SANITIZED
    // The limit is 16 MiB, a third of the 48 MiB input, so it cannot hold the whole line.
    EXPECT_LT(openKiB, 16 << 10);
    EXPECT_LT(wordsKiB, 16 << 10);
#endif
    std::cout << "[ info ] peak " << openKiB << " KiB (open word), " << wordsKiB << " KiB (adjacent words)\n";
}

} // namespace
