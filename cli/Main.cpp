// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "cli/DecodedOutput.h"
#include "cli/HeaderTransfer.h"
#include "cli/Input.h"
#include "cli/Transfer.h"
#include "codecs/catalogue/MethodCatalogue.h"
#include "codecs/kernels/KernelFamily.h"
#include "codecs/streaming/TextPlace.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/NameQuoting.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kUsageText =
    "Usage: voduvi-cli [--codepage NAME] (encode|decode) (base64|base64url|uue|xxe|qp|header) [FILE]\n"
    "       voduvi-cli encode (base64|base64url) [--no-padding] [-w COLS] [--line-break=lf] [FILE]\n"
    "       voduvi-cli decode (base64|base64url) [-i] [FILE]\n"
    "\n"
    "Encodes or decodes the bytes of FILE, or of standard input when FILE is absent or \"-\",\n"
    "and writes the result to standard output exactly, adding nothing.\n"
    "\n"
    "Methods: base64 (MIME alphabet), base64url (URL-safe alphabet of RFC 4648: \"-\" and \"_\"),\n"
    "uue, xxe, qp (quoted-printable). Encoding pads both Base64 methods with \"=\"; decoding\n"
    "base64url takes its text with or without padding.\n"
    "header: decode turns every RFC 2047 encoded word (=?charset?B?...?=, ?Q?) of a header,\n"
    "or of a whole header block, into text and leaves the rest as it is; encode writes the text\n"
    "of one header's value (no header name, no line break but one at its end, which is dropped)\n"
    "as B words of its charset, folded so that no line passes 76 characters.\n"
    "--no-padding: encode base64 or base64url without \"=\" at the end.\n"
    "-w COLS, --wrap=COLS: encode base64 or base64url in lines of COLS characters joined by CR LF\n"
    "(0 for one line, the default).\n"
    "--line-break=lf: join those lines by LF instead (--line-break=crlf is the default).\n"
    "-i, --ignore-garbage: decode base64 or base64url passing over characters outside the\n"
    "alphabet, instead of failing on them.\n"
    "--codepage NAME: the code page whose double-byte characters quoted-printable decoding keeps\n"
    "whole (an iconv name); it wins over VODUVI_CODEPAGE. Windows-1251 by default. For header,\n"
    "the charset of the text; without either, decode writes the locale's (LC_ALL, LC_CTYPE,\n"
    "LANG) and encode reads UTF-8.\n"
    "\"--\" ends the options: a FILE after it may start with \"-\".\n"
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
    TBase64Choices base64;
};

// Which of Base64's options the command line holds, for the check that they fit the command.
constexpr std::string_view kHeader = "header";

struct TGivenOptions {
    bool encoding = false; // --no-padding, --wrap, --line-break
    bool decoding = false; // --ignore-garbage
};

// COLS: decimal digits only, up to a line of a gibibyte.
std::optional<std::size_t> ParseColumns(std::string_view text) {
    std::size_t columns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || columns > (std::size_t{1} << 30))
        return std::nullopt;
    return columns;
}

std::optional<std::string> ParseLineBreak(std::string_view text) {
    if (text == "crlf")
        return "\r\n";
    if (text == "lf")
        return "\n";
    return std::nullopt;
}

// An option that takes a value, as "--name VALUE" or "--name=VALUE" (and "-w COLS" or "-wCOLS"):
// its value, or nothing when arg is not that option; false in the pair when the value is missing.
std::pair<bool, std::optional<std::string_view>> OptionValue(int argc, char** argv, int& i, std::string_view longName,
                                                             std::string_view shortName = {}) {
    const std::string_view arg = argv[i];
    if (arg == longName || (!shortName.empty() && arg == shortName)) {
        if (i + 1 == argc)
            return {false, std::nullopt};
        return {true, std::string_view(argv[++i])};
    }
    if (arg.starts_with(longName) && arg.size() > longName.size() && arg[longName.size()] == '=')
        return {true, arg.substr(longName.size() + 1)};
    if (!shortName.empty() && arg.starts_with(shortName))
        return {true, arg.substr(shortName.size())};
    return {true, std::nullopt};
}

// Takes the option at argv[i] (and its value) into command; false for an unknown option or a
// wrong value.
bool TakeOption(int argc, char** argv, int& i, TCommand& command, TGivenOptions& given) {
    const std::string_view arg = argv[i];
    if (arg == "--no-padding") {
        command.base64.padding = false;
        return given.encoding = true;
    }
    if (arg == "-i" || arg == "--ignore-garbage") {
        command.base64.ignoreGarbage = true;
        return given.decoding = true;
    }
    if (const auto [complete, value] = OptionValue(argc, argv, i, "--codepage"); !complete || value) {
        if (value)
            command.codePage = std::string(*value);
        return value.has_value();
    }
    if (const auto [complete, value] = OptionValue(argc, argv, i, "--wrap", "-w"); !complete || value) {
        const auto columns = value ? ParseColumns(*value) : std::nullopt;
        command.base64.wrap = columns.value_or(0);
        given.encoding = true;
        return columns.has_value();
    }
    if (const auto [complete, value] = OptionValue(argc, argv, i, "--line-break"); !complete || value) {
        const auto lineBreak = value ? ParseLineBreak(*value) : std::nullopt;
        command.base64.lineBreak = lineBreak.value_or("");
        given.encoding = true;
        return lineBreak.has_value();
    }
    return false;
}

// The command, or nothing for arguments that do not make one. Options may stand anywhere before
// "--"; the last of each counts. Base64's options must fit the direction and the method.
std::optional<TCommand> Parse(int argc, char** argv) {
    TCommand command;
    TGivenOptions given;
    std::vector<std::string_view> words;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-"))
            words.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (!TakeOption(argc, argv, i, command, given))
            return std::nullopt;
    }
    if (words.size() < 2 || words.size() > 3)
        return std::nullopt;
    const std::string_view direction = words[0], method = words[1];
    if ((direction != "encode" && direction != "decode") || !FindMethod(method))
        return std::nullopt;
    command.encode = direction == "encode";
    command.method = method;
    const bool base64 = IsBase64Method(method);
    if ((given.encoding && !(base64 && command.encode)) || (given.decoding && !(base64 && !command.encode)))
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
    const MethodCoders coders = header ? MethodCoders{} : MakeMethodCoders(command.method, command.base64);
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
    // Anywhere before "--".
    const auto optionsEnd =
        std::find_if(argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == "--"; });
    if (std::any_of(argv + 1, optionsEnd, [](const char* arg) { return std::string_view(arg) == "--help"; })) {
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
