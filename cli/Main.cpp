// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "cli/Descriptors.h"
#include "cli/HeaderTransfer.h"
#include "cli/Transfer.h"
#include "codecs/kernels/KernelFamily.h"
#include "codecs/streaming/Methods.h"
#include "codecs/streaming/TextPlace.h"
#include "core/AnsiCodePage.h"
#include "core/NameQuoting.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsageText =
    "Usage: voduvi-cli [--codepage NAME] (encode|decode) (base64|uue|xxe|qp|header) [FILE]\n"
    "\n"
    "Encodes or decodes the bytes of FILE, or of standard input when FILE is absent or \"-\",\n"
    "and writes the result to standard output exactly, adding nothing.\n"
    "\n"
    "Methods: base64 (MIME alphabet), uue, xxe, qp (quoted-printable).\n"
    "header: decode turns every RFC 2047 encoded word (=?charset?B?...?=, ?Q?) of a header,\n"
    "or of a whole header block, into text and leaves the rest as it is; encode writes the text\n"
    "of one header's value (no header name, no line break but one at its end, which is dropped)\n"
    "as B words of its charset, folded so that no line passes 76 characters.\n"
    "--codepage NAME: the code page whose double-byte characters quoted-printable decoding keeps\n"
    "whole (an iconv name); it wins over VODUVI_CODEPAGE. Windows-1251 by default. For header,\n"
    "the charset of the text; without either, decode writes the locale's (LC_ALL, LC_CTYPE,\n"
    "LANG) and encode reads UTF-8.\n"
    "Exit status: 0 done, 1 a codec or file error, 2 wrong arguments.\n";

enum ExitCode { kOk = 0, kFailed = 1, kWrongArguments = 2 };

int UsageError() {
    std::fwrite(kUsageText.data(), 1, kUsageText.size(), stderr);
    return kWrongArguments;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "voduvi-cli: %s\n", message.c_str());
    return kFailed;
}

// What the command line asks for.
struct TCommand {
    bool encode = true;
    std::string_view method;
    const char* path = nullptr;          // nullptr: standard input
    std::optional<std::string> codePage; // --codepage NAME, unchecked
};

constexpr std::string_view kCodePageOption = "--codepage";
constexpr std::string_view kHeader = "header";

// The command, or nothing for arguments that do not make one. "--codepage NAME" or
// "--codepage=NAME" may stand anywhere; the last one counts.
std::optional<TCommand> Parse(int argc, char** argv) {
    TCommand command;
    std::vector<std::string_view> words;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kCodePageOption) {
            if (++i == argc)
                return std::nullopt;
            command.codePage = argv[i];
        } else if (arg.starts_with("--codepage=")) {
            command.codePage = std::string(arg.substr(kCodePageOption.size() + 1));
        } else {
            words.push_back(arg);
        }
    }
    if (words.size() < 2 || words.size() > 3)
        return std::nullopt;
    const std::string_view direction = words[0], method = words[1];
    if ((direction != "encode" && direction != "decode") || !(IsKnownMethod(method) || method == kHeader))
        return std::nullopt;
    command.encode = direction == "encode";
    command.method = method;
    // The header methods are new: an option they do not know is no file name (for the others, a
    // FILE of "-x" stays a file, as it always was).
    if (method == kHeader && words.size() == 3 && words[2].size() > 1 && words[2][0] == '-')
        return std::nullopt;
    if (words.size() == 3 && words[2] != "-")
        command.path = words[2].data();
    return command;
}

void Run(const TCommand& command) {
    // An unknown code page, named by --codepage or else by VODUVI_CODEPAGE, fails every method alike.
    if (command.codePage)
        AnsiCodePage::SetActive(AnsiCodePage::Load(*command.codePage));
    AnsiCodePage::Active();
    ForcedKernelFamily(); // and so does a VODUVI_KERNEL that cannot be used
    // A closed standard output would otherwise be taken by the input file's descriptor.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0)
        RaiseSystemError("standard output");
    const bool header = command.method == kHeader;
    const char* const named = std::getenv("VODUVI_CODEPAGE");
    const std::optional<AnsiCodePage> headerPage =
        header ? std::optional(HeaderCodePage(command.codePage || (named && *named), command.encode)) : std::nullopt;
    const MethodCoders coders = header ? MethodCoders{} : MakeMethodCoders(command.method);
    TInput input(command.path);
    input.CheckNotTheSameFileAs(STDOUT_FILENO);
    try {
        if (header && command.encode)
            EncodeHeader(*headerPage, input, STDOUT_FILENO);
        else if (header)
            DecodeHeaders(*headerPage, input, STDOUT_FILENO);
        else if (command.encode)
            Encode(coders, input, STDOUT_FILENO);
        else
            Decode(coders, input, STDOUT_FILENO);
    } catch (const std::bad_alloc&) {
        // Said as the system says it, like every other failure of the system.
        errno = ENOMEM;
        RaiseSystemError(input.Name());
    }
}

// Reports error: a placed codec error as "NAME:LINE:COLUMN: MESSAGE", and one that left output
// behind as itself, then what stays.
int Report(const std::exception_ptr& error, const TCommand& command) {
    try {
        std::rethrow_exception(error);
    } catch (const ECodecErrorAt& e) {
        return Fail(PlacedMessage(command.path ? PrintableName(command.path) : "-", e));
    } catch (const ECodecErrorLeftOutput& e) {
        Report(e.CodecError(), command);
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == "--help"; })) {
        std::fwrite(kUsageText.data(), 1, kUsageText.size(), stdout);
        return kOk;
    }
    const std::optional<TCommand> command = Parse(argc, argv);
    if (!command)
        return UsageError();
    try {
        Run(*command);
    } catch (...) {
        return Report(std::current_exception(), *command);
    }
    return kOk;
}
