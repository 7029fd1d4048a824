// SPDX-License-Identifier: MIT
// Runs the built voduvi-cli on real files and checks its output bytes, messages and exit codes.
#include "codecs/kernels/KernelFamily.h"
#include "codecs/methods/IdCoderMIME.h"
#include "codecs/methods/IdCoderQuotedPrintable.h"
#include "codecs/methods/IdCoderUUE.h"
#include "codecs/methods/IdCoderXXE.h"

#include "CliFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

TEST_F(Cli, EncodesAndDecodesFilesByteForByte) {
    const std::string bytes = "\0\r\n\xCF\xF0\xE8\xE2\xE5\xF2 abc\n"s;
    const fs::path plain = WriteFile("plain.bin", bytes);
    const CliRun encoded = Invoke("encode base64 " + plain.string());
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    EXPECT_EQ(encoded.out, "AA0Kz/Do4uXyIGFiYwo=") << "no line break may be added";
    EXPECT_EQ(encoded.err, "");

    const fs::path coded = WriteFile("coded.vuz", encoded.out);
    const CliRun decoded = Invoke("decode base64 " + coded.string());
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_EQ(decoded.out, bytes);
}

TEST_F(Cli, EveryMethodEncodesAndDecodesFiles) {
    const std::string bytes = "\0\r\n\xCF\xF0\xE8\xE2\xE5\xF2 a=b \n\t"s;
    const struct {
        std::string method, encoded;
    } cases[] = {
        {"uue", "0``T*S_#HXN7R(&$]8B`*\"0``"},
        {"xxe", "E++o8nz1csiLm642xMW+80E++"},
        {"qp", "=00\r\n=CF=F0=E8=E2=E5=F2 a=3Db=20\n=09"},
    };
    const fs::path plain = WriteFile("plain.txt", bytes);
    for (const auto& c : cases) {
        const CliRun encoded = Invoke("encode " + c.method + " " + plain.string());
        EXPECT_EQ(encoded.exitCode, 0) << c.method << ": " << encoded.err;
        EXPECT_EQ(encoded.out, c.encoded) << c.method;
        EXPECT_EQ(encoded.err, "") << c.method;

        const fs::path coded = WriteFile(c.method + ".vuz", encoded.out);
        const CliRun decoded = Invoke("decode " + c.method + " " + coded.string());
        EXPECT_EQ(decoded.exitCode, 0) << c.method << ": " << decoded.err;
        EXPECT_EQ(decoded.out, bytes) << c.method;
    }
}

TEST_F(Cli, LongTextsBecomeLinesAndComeBack) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes.push_back(static_cast<char>(i * 131 % 256));
    const fs::path plain = WriteFile("long.bin", bytes);
    for (const std::string method : {"uue", "xxe", "qp"}) {
        const CliRun encoded = Invoke("encode " + method + " " + plain.string());
        ASSERT_EQ(encoded.exitCode, 0) << method;
        EXPECT_NE(encoded.out.find("\r\n"), std::string::npos) << method;
        EXPECT_FALSE(encoded.out.ends_with("\r\n")) << method;
        const CliRun decoded = Invoke("decode " + method, encoded.out);
        EXPECT_EQ(decoded.exitCode, 0) << method;
        EXPECT_TRUE(decoded.out == bytes) << method;
    }
    const CliRun framed = Invoke("decode uue", "begin 644 abc.txt\n#86)C\n`\nend\n");
    EXPECT_EQ(framed.out, "abc");
}

TEST_F(Cli, QuotedPrintableDecodingFollowsTheCodePage) {
    const std::string text = "\x81=41";
    EXPECT_EQ(Invoke("decode qp", text).out, "\x81"
                                             "A");
    const CliRun japanese = Invoke("decode qp", text, "VODUVI_CODEPAGE=CP932");
    EXPECT_EQ(japanese.exitCode, 0);
    EXPECT_EQ(japanese.out, text) << "the \"=\" is the second byte of a character";
}

// Only quoted-printable decoding reads the code page, but a wrong one is the same mistake for every
// method, and is reported alike.
TEST_F(Cli, AnUnknownCodePageFailsEveryMethodAlike) {
    for (const std::string direction : {"encode", "decode"}) {
        for (const std::string method : {"base64", "uue", "xxe", "qp"}) {
            const CliRun run = Invoke(direction + " " + method, "YWJj", "VODUVI_CODEPAGE=NO-SUCH-PAGE");
            EXPECT_EQ(run.exitCode, 1) << direction << " " << method;
            EXPECT_EQ(run.out, "") << direction << " " << method;
            EXPECT_EQ(run.err, "voduvi-cli: Unknown code page \"NO-SUCH-PAGE\"\n") << direction << " " << method;
        }
    }
}

TEST_F(Cli, TheCodePageOptionWinsOverTheEnvironment) {
    const std::string text = "\x81=41";
    for (const std::string args :
         {"--codepage CP932 decode qp", "decode --codepage=CP932 qp", "decode qp - --codepage CP932"}) {
        const CliRun run = Invoke(args, text, "VODUVI_CODEPAGE=NO-SUCH-PAGE");
        EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
        EXPECT_EQ(run.out, text) << args;
    }
    EXPECT_EQ(Invoke("--codepage CP1251 decode qp", text, "VODUVI_CODEPAGE=CP932").out, "\x81"
                                                                                        "A");
    const CliRun unknown = Invoke("--codepage NO-SUCH-PAGE decode qp", text, "VODUVI_CODEPAGE=CP932");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err, "voduvi-cli: Unknown code page \"NO-SUCH-PAGE\"\n");
    for (const std::string args : {"decode qp --codepage", "--codepage= decode qp"}) {
        const CliRun wrong = Invoke(args, text);
        EXPECT_NE(wrong.exitCode, 0) << args;
        EXPECT_EQ(wrong.out, "") << args;
    }
    EXPECT_EQ(Invoke("decode qp --codepage").exitCode, 2) << "a missing name is a usage error";
}

// A code page whose ASCII is not one byte each, or that keeps state between characters, would
// turn quoted-printable's "=" search into nonsense: named either way, it is an unknown code page.
TEST_F(Cli, ACodePageOfWideOrShiftedCharactersIsAnUnknownOne) {
    for (const std::string name : {"UTF-16", "UCS-2", "UTF-32", "UTF-7", "CP037", "ISO-2022-JP"}) {
        const CliRun fromEnvironment = Invoke("decode qp", "=41", "VODUVI_CODEPAGE=" + name);
        const CliRun fromOption = Invoke("--codepage " + name + " decode qp", "=41");
        for (const CliRun& run : {fromEnvironment, fromOption}) {
            EXPECT_EQ(run.exitCode, 1) << name;
            EXPECT_EQ(run.out, "") << name;
            EXPECT_EQ(run.err, "voduvi-cli: Unknown code page \"" + name + "\"\n");
        }
    }
}

TEST_F(Cli, ANameWithIconvOptionsOrOddCharactersIsNoCodePage) {
    for (const std::string name : {"CP1251//TRANSLIT", "//", "' '", "Кодовая"}) {
        const CliRun run = Invoke("decode qp", "=41", "VODUVI_CODEPAGE=" + name);
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_TRUE(run.err.starts_with("voduvi-cli: Unknown code page \"")) << run.err;
    }
    const CliRun longName = Invoke("decode qp", "=41", "VODUVI_CODEPAGE=" + std::string(3000, 'X'));
    EXPECT_EQ(longName.err, "voduvi-cli: Unknown code page \"" + std::string(40, 'X') + "...\"\n");
}

// VODUVI_KERNEL forces one family of fast paths on every coder. Each family that runs here gives
// the bytes of the scalar steps, in both directions, on a text long enough for every kernel; one
// that cannot run here is refused like an unknown code page.
TEST_F(Cli, EveryForcedKernelFamilyGivesTheBytesOfTheScalarSteps) {
    std::mt19937 random(9);
    const std::string kinds = "ab =\r\n\t\xE9";
    std::string bytes(100000, '\0');
    for (char& c : bytes)
        c = random() % 4 == 0 ? static_cast<char>(random()) : kinds[random() % kinds.size()];
    const fs::path plain = WriteFile("plain.bin", bytes);
    for (const std::string method : {"base64", "uue", "xxe", "qp"}) {
        const CliRun scalarEncoded = Invoke("encode " + method + " " + plain.string(), "", "VODUVI_KERNEL=scalar");
        ASSERT_EQ(scalarEncoded.exitCode, 0) << method << ": " << scalarEncoded.err;
        const fs::path coded = WriteFile(method + ".vuz", scalarEncoded.out);
        for (const KernelFamily family : {KernelFamily::Ssse3, KernelFamily::Avx2, KernelFamily::Avx512}) {
            const std::string environment = "VODUVI_KERNEL=" + std::string(FamilyName(family));
            const CliRun encoded = Invoke("encode " + method + " " + plain.string(), "", environment);
            const CliRun decoded = Invoke("decode " + method + " " + coded.string(), "", environment);
            if (!CanRun(family)) {
                const std::string refusal = "voduvi-cli: Kernel \"" + std::string(FamilyName(family)) +
                                            "\" in VODUVI_KERNEL is not supported by this processor or build\n";
                for (const CliRun& run : {encoded, decoded}) {
                    EXPECT_EQ(run.exitCode, 1) << method << " " << environment;
                    EXPECT_EQ(run.out, "") << method << " " << environment;
                    EXPECT_EQ(run.err, refusal) << method << " " << environment;
                }
                continue;
            }
            EXPECT_EQ(encoded.exitCode, 0) << method << " " << environment << ": " << encoded.err;
            EXPECT_TRUE(encoded.out == scalarEncoded.out) << method << " " << environment;
            EXPECT_EQ(decoded.exitCode, 0) << method << " " << environment << ": " << decoded.err;
            EXPECT_TRUE(decoded.out == bytes) << method << " " << environment;
        }
    }
}

TEST_F(Cli, AnUnknownKernelFamilyFailsEveryMethodAlike) {
    for (const std::string value : {"AVX2", "avx", "sse2", "avx512vbmi2", "neon", "scalar,avx2"}) {
        for (const std::string direction : {"encode", "decode"}) {
            for (const std::string method : {"base64", "uue", "xxe", "qp"}) {
                const CliRun run = Invoke(direction + " " + method, "YWJj", "VODUVI_KERNEL=" + value);
                const std::string where = value + ": " + direction + " " + method;
                EXPECT_EQ(run.exitCode, 1) << where;
                EXPECT_EQ(run.out, "") << where;
                EXPECT_EQ(run.err, "voduvi-cli: Unknown kernel \"" + value +
                                       "\" in VODUVI_KERNEL (scalar, ssse3, avx2 or avx512)\n")
                    << where;
            }
        }
    }
    const CliRun empty = Invoke("encode base64", "abc", "VODUVI_KERNEL=");
    EXPECT_EQ(empty.exitCode, 0) << "an empty value forces nothing";
    EXPECT_EQ(empty.out, "YWJj");
}

TEST_F(Cli, ReadsStandardInputWhenFileIsAbsentOrDash) {
    for (const std::string args : {"encode base64", "encode base64 -"}) {
        const CliRun run = Invoke(args, "abc");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, "YWJj");
    }
    EXPECT_EQ(Invoke("decode base64", "YWJj\r\nYQ==\r\n").out, "abca");
    EXPECT_EQ(Invoke("encode base64", "").out, "");
}

// Started by the dynamic loader, /proc/self/exe is the loader, not the program: it must not matter.
TEST_F(Cli, RunsWhenStartedThroughTheDynamicLoader) {
    const fs::path loader = "/lib64/ld-linux-x86-64.so.2";
    if (!fs::exists(loader))
        GTEST_SKIP() << "no x86-64 loader at " << loader;
    const std::string plain(3 << 20, 'a');
    const std::string base64 = TIdEncoderMIME(nullptr).EncodeText(plain);
    const fs::path in = WriteFile("plain", plain), coded = WriteFile("coded", base64);
    const std::string cli = loader.string() + " " + VODUVI_CLI_PATH;
    const CliRun encoded = InvokeShell(cli + " encode base64 " + in.string());
    EXPECT_EQ(encoded.exitCode, 0) << encoded.err;
    EXPECT_TRUE(encoded.out == base64);
    const CliRun decoded = InvokeShellPiped(cli + " decode base64 <" + coded.string());
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_TRUE(decoded.out == plain);
}

// Files of the kernel's own file systems have sizes that say nothing (0 in /proc, 4096 in /sys):
// they are read to their end, as cat reads them.
TEST_F(Cli, KernelFilesAreReadToTheirEnd) {
    for (const fs::path file : {"/proc/version", "/proc/self/status", "/sys/devices/system/cpu/online"}) {
        if (!fs::exists(file))
            continue;
        const std::string content = ReadFile(file);
        ASSERT_FALSE(content.empty()) << file;
        for (const std::string& args : {"encode qp " + file.string(), "encode base64 - <" + file.string()}) {
            const CliRun run = InvokeShell(std::string(VODUVI_CLI_PATH) + " " + args);
            EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
            EXPECT_EQ(run.err, "") << args;
            if (file.filename() == "status") // its own, which differs from the test's
                continue;
            EXPECT_EQ(run.out, args.starts_with("encode qp") ? TIdEncoderQuotedPrintable(nullptr).EncodeText(content)
                                                             : TIdEncoderMIME(nullptr).EncodeText(content))
                << args;
        }
    }
}

// A name with a control character (or a byte that is no UTF-8) would drive the terminal: every
// message quotes it as a shell would read it back, as GNU tools do. Plain names stay as they are.
TEST_F(Cli, NamesThatCouldDriveTheTerminalAreQuotedInEveryMessage) {
    const fs::path tab = WriteFile("a\tb", "YQ"), escape = WriteFile("\x1b[7mX", "abc");
    const std::string dir = m_dir.string() + "/";
    // The shell's printf makes the bytes ("$'...'" is not every shell's).
    const struct {
        std::string args, environment, err;
    } cases[] = {
        {"decode base64 \"$(printf '\\033[7mX')\"", "", "voduvi-cli: ''$'\\033''[7mX': No such file or directory\n"},
        {"decode base64 \"$(printf '" + dir + "a\\tb')\"", "",
         "voduvi-cli: '" + dir + "a'$'\\t''b':1:1: Uneven size in DecodeToStream.\n"},
        {"--codepage \"$(printf '\\033]0;x\\007')\" decode qp", "",
         "voduvi-cli: Unknown code page ''$'\\033'']0;x'$'\\a'\n"},
        {"decode qp", "VODUVI_CODEPAGE=\"$(printf '\\377')\"", "voduvi-cli: Unknown code page ''$'\\377'\n"},
        {"decode qp", "VODUVI_KERNEL=\"$(printf '\\177')\"",
         "voduvi-cli: Unknown kernel ''$'\\177' in VODUVI_KERNEL (scalar, ssse3, avx2 or avx512)\n"},
        {"decode qp", "VODUVI_CODEPAGE='Код 1'", "voduvi-cli: Unknown code page \"Код 1\"\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = Invoke(c.args, "", c.environment);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        EXPECT_EQ(run.err, c.err) << c.args;
    }
    // In a subshell, so that the test's own redirection of standard output comes second.
    const std::string named = "\"$(printf '" + dir + "\\033[7mX')\"";
    const std::string cli = VODUVI_CLI_PATH;
    const CliRun self = InvokeShell("(" + cli + " encode base64 " + named + " >>" + named + ")");
    EXPECT_EQ(self.err, "voduvi-cli: '" + dir + "'$'\\033''[7mX': input file is output file\n");
    EXPECT_EQ(ReadFile(tab), "YQ");
    EXPECT_EQ(ReadFile(escape), "abc");
}

TEST_F(Cli, AnEmptyFileNameIsAFileThatCannotBeOpened) {
    const CliRun run = Invoke("encode base64 ''", "abc");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "voduvi-cli: '': No such file or directory\n");
}

// Writing onto the file being read would read its own output, without end.
TEST_F(Cli, RefusesToWriteOntoItsInput) {
    const std::string cli = VODUVI_CLI_PATH;
    for (const std::string redirect : {">>", "1<>"}) {
        for (const std::string args : {"encode base64 FILE", "encode qp FILE", "decode uue FILE", "encode uue <FILE"}) {
            const fs::path file = WriteFile("self", "begin 644 a\n#86)C\nend\n");
            std::string command = args;
            command.replace(command.find("FILE"), 4, file.string());
            const CliRun run = InvokeShell("(" + cli + " " + command + " " + redirect + file.string() + ")");
            EXPECT_EQ(run.exitCode, 1) << command;
            const std::string name = command.find('<') != std::string::npos ? "standard input" : file.string();
            EXPECT_EQ(run.err, "voduvi-cli: " + name + ": input file is output file\n") << command;
            EXPECT_EQ(ReadFile(file), "begin 644 a\n#86)C\nend\n") << command;
        }
    }
    const fs::path file = WriteFile("self", "abc");
    const CliRun run = InvokeShell("(" + cli + " encode base64 <" + file.string() + " >>" + file.string() + ")");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadFile(file), "abc");
}

TEST_F(Cli, CodecErrorsExitOneWithNothingOnStandardOutput) {
    const struct {
        std::string input, message;
    } cases[] = {
        {"YQ", "voduvi-cli: -:1:1: Uneven size in DecodeToStream.\n"},
        {"YWJj!!!!", "voduvi-cli: -:1:5: Invalid character in DecodeToStream.\n"},
    };
    for (const auto& c : cases) {
        const CliRun run = Invoke("decode base64", c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

TEST_F(Cli, UueAndXxeRefuseCharactersOutsideTheirAlphabets) {
    const struct {
        std::string method, input, place;
    } cases[] = {
        {"uue", "#86)C\r\n#86)c", "2:5"},
        {"uue", "a86)C", "1:1"},
        {"xxe", "1MK7X\n1MK 7", "2:4"},
        {"xxe", "\xFF", "1:1"},
    };
    for (const auto& c : cases) {
        const CliRun run = Invoke("decode " + c.method, c.input);
        EXPECT_EQ(run.exitCode, 1) << c.input;
        EXPECT_EQ(run.out, "") << c.input;
        EXPECT_EQ(run.err, "voduvi-cli: -:" + c.place + ": Invalid character in DecodeToStream.\n") << c.input;
    }
}

TEST_F(Cli, QuotedPrintableDecodingAcceptsAnyText) {
    const CliRun run = Invoke("decode qp", "=\xFF=G=4x=");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "\xFFG\x04x");
}

TEST_F(Cli, EmptyInputGivesEachMethodsEmptyForm) {
    const struct {
        std::string args, out;
    } cases[] = {
        {"encode uue", "`"}, {"encode xxe", "+"}, {"encode qp", ""},
        {"decode uue", ""},  {"decode xxe", ""},  {"decode qp", ""},
    };
    for (const auto& c : cases) {
        const CliRun run = Invoke(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
}

TEST_F(Cli, UueXxeAndQpReportAMissingFileAndAnExtraArgument) {
    for (const std::string method : {"uue", "xxe", "qp"}) {
        const CliRun missing = Invoke("decode " + method + " " + (m_dir / "missing.vuz").string());
        EXPECT_EQ(missing.exitCode, 1) << method;
        EXPECT_NE(missing.err.find("missing.vuz: No such file or directory"), std::string::npos) << missing.err;
        const CliRun extra = Invoke("encode " + method + " a b");
        EXPECT_EQ(extra.exitCode, 2) << method;
        EXPECT_NE(extra.err.find("Usage: voduvi-cli"), std::string::npos) << method;
    }
}

TEST_F(Cli, UnreadableInputNamesThePathAndTheReason) {
    const CliRun missing = Invoke("encode base64 " + (m_dir / "missing.txt").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find((m_dir / "missing.txt").string() + ": No such file or directory"), std::string::npos)
        << missing.err;

    const CliRun directory = Invoke("encode base64 " + m_dir.string());
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_NE(directory.err.find("Is a directory"), std::string::npos) << directory.err;
}

// Big texts pass through voduvi-cli piece by piece; the result must be that of the coders on the
// whole text.
class CliBigTexts : public Cli {
protected:
    static std::string RandomBytes(std::size_t n, unsigned seed) {
        std::mt19937 random(seed);
        std::string bytes(n, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        return bytes;
    }

    // From a file into a file, which is written as the text decodes (and cut back on an error), and
    // from a pipe into a pipe, where the decoded text waits until the input has ended. A codec error
    // is expected as ":LINE:COLUMN: MESSAGE" after the input's name.
    void ExpectBothWays(const std::string& direction, const std::string& input, const std::string& out,
                        const std::string& placedError, int exitCode, const std::string& method = "base64") {
        const fs::path path = WriteFile("input", input);
        const auto err = [&](const std::string& name) {
            return placedError.empty() ? "" : "voduvi-cli: " + name + placedError + "\n";
        };
        const CliRun fromFile = Invoke(direction + " " + method + " " + path.string());
        EXPECT_EQ(fromFile.exitCode, exitCode);
        EXPECT_TRUE(fromFile.out == out) << "output differs, " << fromFile.out.size() << " bytes";
        EXPECT_EQ(fromFile.err, err(path.string()));
        const CliRun fromPipe =
            InvokeShellPiped("cat " + path.string() + " | " + VODUVI_CLI_PATH + " " + direction + " " + method);
        EXPECT_EQ(fromPipe.exitCode, exitCode);
        EXPECT_TRUE(fromPipe.out == out) << "output differs, " << fromPipe.out.size() << " bytes";
        EXPECT_EQ(fromPipe.err, err("-"));
    }

    TIdEncoderMIME m_encoder{nullptr};
};

TEST_F(CliBigTexts, EncodesAsTheCoderAcrossPieceBoundaries) {
    for (const std::size_t size :
         {std::size_t{3 << 16}, std::size_t{(3 << 16) + 1}, std::size_t{(3 << 17) + 2}, std::size_t{1000003}}) {
        SCOPED_TRACE(size);
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        ExpectBothWays("encode", bytes, m_encoder.EncodeText(bytes), "", 0);
    }
}

// UUE and XXE lines hold 45 bytes, but a text of up to 63 bytes is one line: a text that ends just
// after a piece must still end in a line of 45 bytes and one of the rest.
TEST_F(CliBigTexts, EncodesUueAndXxeLinesAsTheCoder) {
    const struct {
        std::string method;
        std::unique_ptr<TIdEncoder> encoder;
    } methods[] = {{"uue", std::make_unique<TIdEncoderUUE>(nullptr)},
                   {"xxe", std::make_unique<TIdEncoderXXE>(nullptr)}};
    std::vector<std::size_t> sizes = {0, 1, 45, 46, 63, 64, 1000003};
    for (const std::size_t piece : {std::size_t{45 * 4096}, std::size_t{2 * 45 * 4096}}) // the command line's pieces
        for (const std::size_t extra : {0, 1, 44, 45, 46, 50, 63, 64, 90})
            sizes.push_back(piece + extra);
    for (const auto& m : methods) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(m.method + " " + std::to_string(size));
            const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
            ExpectBothWays("encode", bytes, m.encoder->EncodeText(bytes), "", 0, m.method);
        }
    }
}

TEST_F(CliBigTexts, DecodesLineBrokenTextWithPadsInsideAsTheCoder) {
    const std::string bytes = RandomBytes(1500000, 1);
    const std::string encoded = m_encoder.EncodeText(bytes);
    std::string text;
    for (std::size_t at = 0; at < encoded.size(); at += 76)
        text += encoded.substr(at, 76) + (at % 7 == 0 ? "\n" : at % 11 == 0 ? " YQ==\r\n" : "\r\n");
    ExpectBothWays("decode", text, TIdDecoderMIME(nullptr).DecodeText(text), "", 0);
}

TEST_F(CliBigTexts, CodecErrorsAreThoseOfTheWholeTextWithNothingWritten) {
    const std::string encoded = m_encoder.EncodeText(RandomBytes(900000, 2)); // 1.2 MB, several pieces
    const std::string invalid = ": Invalid character in DecodeToStream.";
    std::string early = encoded, late = encoded;
    early[10] = '!';
    late[encoded.size() - 10] = '!';
    ExpectBothWays("decode", early, "", ":1:11" + invalid, 1);
    ExpectBothWays("decode", late, "", ":1:" + std::to_string(encoded.size() - 9) + invalid, 1);
    // The count decides first, wherever the stray is.
    ExpectBothWays("decode", early + "YQ", "",
                   ":1:" + std::to_string(encoded.size() + 1) + ": Uneven size in DecodeToStream.", 1);
}

// An input that never ends stops at its first error that nothing after it can change: at once for
// UUE and XXE, and for Base64, whose uneven size would come first, once 64 MiB more have shown no
// end. A line that never ends fails as soon as it can no longer become one that decoding skips.
// (timeout only keeps a fault from hanging the tests.)
TEST_F(CliBigTexts, AnEndlessInputStopsAtItsFirstError) {
    const std::string cli = std::string("timeout 60 ") + VODUVI_CLI_PATH;
    const struct {
        std::string command, place;
    } cases[] = {
        {"yes 'bad line ~~~~' | " + cli + " decode uue", "-:1:1"}, // "b" is no UUE length
        {"yes 'bad line ~~~~' | " + cli + " decode xxe", "-:1:4"}, // nor a space an XXE character
        {"yes 'bad line ~~~~' | " + cli + " decode base64", "-:1:10"},
        {cli + " decode uue /dev/zero", "/dev/zero:1:1"},
        {cli + " decode xxe /dev/zero", "/dev/zero:1:1"},
        {cli + " decode base64 /dev/zero", "/dev/zero:1:1"},
        {"yes 'endx' | tr -d '\\n' | " + cli + " decode uue", "-:1:1"},
        // Base64 with nothing but blanks after its invalid character: every byte after it counts.
        {"{ printf 'YWJj!'; yes ' '; } | " + cli + " decode base64", "-:1:5"},
        {"{ printf 'YWJj\\r\\nYW!'; yes ''; } | " + cli + " decode base64", "-:2:3"},
    };
    for (const auto& c : cases) {
        const CliRun run = InvokeShellPiped(c.command);
        EXPECT_EQ(run.exitCode, 1) << c.command;
        EXPECT_EQ(run.out, "") << c.command;
        EXPECT_EQ(run.err, "voduvi-cli: " + c.place + ": Invalid character in DecodeToStream.\n") << c.command;
    }
}

// Base64 after an invalid character: a text that ends within 64 MiB reports what the whole text
// would (its uneven size first); one that goes on further reports the invalid character.
TEST_F(CliBigTexts, Base64ReadsOnPastAnInvalidCharacterForSixtyFourMebibytes) {
    constexpr std::size_t kEnds = std::size_t{60} << 20, kGoesOn = std::size_t{70} << 20;
    const struct {
        std::size_t following;
        std::string err;
    } cases[] = {{kEnds, "voduvi-cli: -:1:" + std::to_string(8 + kEnds + 1) + ": Uneven size in DecodeToStream.\n"},
                 {kGoesOn, "voduvi-cli: -:1:5: Invalid character in DecodeToStream.\n"}};
    for (const auto& c : cases) {
        const std::string command = "{ printf 'YWJj!!!!'; head -c " + std::to_string(c.following) +
                                    " /dev/zero | tr '\\0' A; printf Y; } | " + VODUVI_CLI_PATH + " decode base64";
        const CliRun run = InvokeShellPiped(command);
        EXPECT_EQ(run.exitCode, 1) << c.following;
        EXPECT_EQ(run.out, "") << c.following;
        EXPECT_EQ(run.err, c.err) << c.following;
    }
}

// Lines of every kind, with line breaks of every kind, and a stretch of 300 KB without an LF,
// which no piece may cut.
TEST_F(CliBigTexts, DecodesUueAndXxeLinesAsTheCoder) {
    const struct {
        std::string method;
        std::unique_ptr<TIdEncoder> encoder;
        std::unique_ptr<TIdDecoder> decoder;
    } methods[] = {
        {"uue", std::make_unique<TIdEncoderUUE>(nullptr), std::make_unique<TIdDecoderUUE>(nullptr)},
        {"xxe", std::make_unique<TIdEncoderXXE>(nullptr), std::make_unique<TIdDecoderXXE>(nullptr)},
    };
    for (const auto& m : methods) {
        SCOPED_TRACE(m.method);
        const std::string lines = m.encoder->EncodeText(RandomBytes(900000, 3)); // 45-byte lines, CR LF
        std::string text = "begin 644 name\n";
        std::size_t lineNumber = 0;
        for (std::size_t at = 0; at < lines.size(); ++lineNumber) {
            const std::size_t end = std::min(lines.find("\r\n", at), lines.size());
            std::string line = lines.substr(at, end - at);
            at = end + 2;
            if (lineNumber % 13 == 0)
                line.resize(line.size() / 2); // shorter than its count: the rest decodes as zeros
            const char* breaks[] = {"\r\n", "\n", "\r", "\r\n \r\n"};
            text += line + breaks[lineNumber % 4];
        }
        text += std::string(300000, '\r') + "end\n";
        ExpectBothWays("decode", text, m.decoder->DecodeText(text), "", 0, m.method);

        std::string late = text;
        late[late.size() / 2 + 17] = '|'; // outside both alphabets, in the middle of a line
        const std::string place = LineColumnOf(late, late.size() / 2 + 17);
        ExpectBothWays("decode", late, "", ":" + place + ": Invalid character in DecodeToStream.", 1, m.method);
    }
}

// Escapes, soft line breaks of every shape, stray "=", blanks before line breaks and long runs
// that allow no cut: of blanks, of "=", and of escapes whose digits are cut apart.
TEST_F(CliBigTexts, DecodesQuotedPrintableAsTheCoder) {
    // Mostly escapes, as in Cyrillic text, so that many piece ends fall inside one.
    const std::string pieces[] = {"=E9", "=e9",   "=E9", "=F2",  "=C0", "=E9",  "ab", " ",     "\t", "=\r\n", "=\n",
                                  "=\r", "=\n\r", "=",   "==41", "=4",  "\r\n", "\n", " \r\n", "=G", "x=20",  "\xF0"};
    std::mt19937 random(4);
    std::string text;
    while (text.size() < 3000000) {
        if (random() % 400 == 0)
            text += std::string(random() % 2 ? 300000 : 5000, random() % 2 ? ' ' : '=');
        text += pieces[random() % std::size(pieces)];
    }
    text += " \t \r\n ";
    ExpectBothWays("decode", text, TIdDecoderQuotedPrintable(nullptr).DecodeText(text), "", 0, "qp");
}

// A codec error leaves the output file as it was: one open for appending gets nothing (the result
// waits until it has decoded: see CliAppendTest.cpp), one written at its end is cut back.
TEST_F(CliBigTexts, ACodecErrorCutsTheOutputFileBackToWhatItHeld) {
    const std::string encoded = m_encoder.EncodeText(RandomBytes(900000, 5)) + "!!!!";
    const fs::path input = WriteFile("input", encoded), output = WriteFile("output", "kept\n");
    const std::string cli = VODUVI_CLI_PATH;
    // In a subshell, so that the test's own redirection of standard output comes second.
    const CliRun appended = InvokeShell("(" + cli + " decode base64 " + input.string() + " >>" + output.string() + ")");
    EXPECT_EQ(appended.exitCode, 1);
    EXPECT_EQ(appended.err, "voduvi-cli: " + input.string() + ":1:" + std::to_string(encoded.size() - 3) +
                                ": Invalid character in DecodeToStream.\n");
    EXPECT_EQ(ReadFile(output), "kept\n");

    // A file that `>` emptied is written as the text decodes, and cut back to nothing.
    const CliRun emptied = InvokeShell("(" + cli + " decode base64 " + input.string() + " >" + output.string() + ")");
    EXPECT_EQ(emptied.exitCode, 1);
    EXPECT_EQ(fs::file_size(output), 0u);
    std::ofstream(output, std::ios::binary) << "kept\n";

    // Writing over what a file holds cannot be taken back: the text waits until it has decoded.
    const CliRun over = InvokeShell("(" + cli + " decode base64 " + input.string() + " 1<>" + output.string() + ")");
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_EQ(ReadFile(output), "kept\n");
}

TEST_F(Cli, WrongArgumentsPrintUsageAndExitTwo) {
    for (const std::string args : {"", "encode", "scramble base64", "encode rot13", "encode base64 a b"}) {
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_NE(run.err.find("Usage: voduvi-cli"), std::string::npos) << args;
    }
}

TEST_F(Cli, HelpAnywhereGoesToStandardOutput) {
    for (const std::string args : {"--help", "encode base64 FILE --help", "decode --help", "scramble --help x y z"}) {
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.exitCode, 0) << args;
        EXPECT_NE(
            run.out.find(
                "Usage: voduvi-cli [--codepage NAME] (encode|decode) (base64|base64url|uue|xxe|qp|header) [FILE]"),
            std::string::npos)
            << args;
        EXPECT_EQ(run.err, "") << args;
    }
}

// Standard streams that are closed or full end in a message and exit 1, for every method and both
// the piece-wise and the whole-text paths.
TEST_F(Cli, ClosedOrFullStandardStreamsAreErrors) {
    const std::string cli = VODUVI_CLI_PATH;
    const std::string plain = WriteFile("text", std::string(100000, 'x')).string();
    const struct {
        std::string command, reason;
    } cases[] = {
        {cli + " encode base64 " + plain + " >/dev/full", "standard output: No space left on device"},
        {cli + " encode qp " + plain + " >/dev/full", "standard output: No space left on device"},
        {cli + " encode base64 " + plain + " >&-", "standard output: Bad file descriptor"},
        {cli + " encode uue " + plain + " >&-", "standard output: Bad file descriptor"},
        {cli + " decode base64 <&-", "standard input: Bad file descriptor"},
        {cli + " decode qp - <&-", "standard input: Bad file descriptor"},
    };
    for (const auto& c : cases) {
        const fs::path err = m_dir / "err";
        const int status = std::system(("(" + c.command + ") 2>" + err.string()).c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.command;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.command;
        EXPECT_EQ(ReadFile(err), "voduvi-cli: " + c.reason + "\n") << c.command;
    }
}

} // namespace
