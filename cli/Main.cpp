// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "cli/Descriptors.h"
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
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsageText =
    "Usage: voduvi-cli [--codepage NAME] (encode|decode) (base64|uue|xxe|qp) [FILE]\n"
    "\n"
    "Encodes or decodes the bytes of FILE, or of standard input when FILE is absent or \"-\",\n"
    "and writes the result to standard output exactly, adding nothing.\n"
    "\n"
    "Methods: base64 (MIME alphabet), uue, xxe, qp (quoted-printable).\n"
    "--codepage NAME: the code page whose double-byte characters quoted-printable decoding keeps\n"
    "whole (an iconv name); it wins over VODUVI_CODEPAGE. Windows-1251 by default.\n"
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
    if ((direction != "encode" && direction != "decode") || !IsKnownMethod(method))
        return std::nullopt;
    command.encode = direction == "encode";
    command.method = method;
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
    const MethodCoders coders = MakeMethodCoders(command.method);
    TInput input(command.path);
    input.CheckNotTheSameFileAs(STDOUT_FILENO);
    try {
        if (command.encode)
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
