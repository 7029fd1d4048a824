// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "cli/Descriptors.h"
#include "cli/Methods.h"
#include "cli/Pieces.h"
#include "cli/TextPlace.h"
#include "codecs/kernels/KernelFamily.h"
#include "core/AnsiCodePage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsageText =
    "Usage: voduvi-cli (encode|decode) (base64|uue|xxe|qp) [FILE]\n"
    "\n"
    "Encodes or decodes the bytes of FILE, or of standard input when FILE is absent or \"-\",\n"
    "and writes the result to standard output exactly, adding nothing.\n"
    "\n"
    "Methods: base64 (MIME alphabet), uue, xxe, qp (quoted-printable).\n"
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
    const char* path = nullptr; // nullptr: standard input
};

// The command, or nothing for arguments that do not make one.
std::optional<TCommand> Parse(int argc, char** argv) {
    if (argc < 3 || argc > 4)
        return std::nullopt;
    const std::string_view direction = argv[1], method = argv[2];
    if ((direction != "encode" && direction != "decode") || !IsKnownMethod(method))
        return std::nullopt;
    const bool fromStandardInput = argc == 3 || std::string_view(argv[3]) == "-";
    return TCommand{direction == "encode", method, fromStandardInput ? nullptr : argv[3]};
}

void Run(const TCommand& command) {
    AnsiCodePage::Active(); // an unknown VODUVI_CODEPAGE fails every method alike
    ForcedKernelFamily();   // and so does a VODUVI_KERNEL that cannot be used
    // A closed standard output would otherwise be taken by the input file's descriptor.
    if (::fcntl(STDOUT_FILENO, F_GETFD) < 0)
        RaiseSystemError("standard output");
    const MethodCoders coders = MakeMethodCoders(command.method);
    TInput input(command.path);
    input.CheckNotTheSameFileAs(STDOUT_FILENO);
    if (command.encode)
        Encode(coders, input, STDOUT_FILENO);
    else
        Decode(coders, input, STDOUT_FILENO);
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
    } catch (const ECodecErrorAt& e) {
        return Fail(PlacedMessage(command->path ? command->path : "-", e));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return kOk;
}
