// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "core/text/NameQuoting.h"

namespace {

// The options that take a value, as "--option VALUE" or "--option=VALUE".
struct ValueOption {
    std::string_view name;
    // A pointer to one optional member of TCommandLine; TakeValueOption writes the value through
    // it with ".*", so one table entry fully describes an option.
    std::optional<std::string> TCommandLine::*value;
    std::string_view what;
};
// An entry added here is accepted in both spellings with nothing else changed; "what" ends the
// missing-value error, as in: option "--codepage" needs a code page name.
constexpr ValueOption kValueOptions[] = {
    {"--codepage", &TCommandLine::codePage, "a code page name"},
    {"--base64", &TCommandLine::base64, "a Base64 variant name"},
};

// Takes argv[i] (and the value after it) when it is one of kValueOptions; false otherwise.
bool TakeValueOption(int argc, const char* const argv[], int& i, TCommandLine& command) {
    const std::string_view arg = argv[i];
    for (const ValueOption& option : kValueOptions) {
        if (arg == option.name) {
            // A value option given as the last argument has nothing to take: only the first fault
            // is kept as the error, and the option still counts as taken so it is not also
            // reported as unknown.
            if (i + 1 < argc)
                command.*option.value = std::string(argv[++i]);
            else if (command.error.empty())
                command.error = "option \"" + std::string(option.name) + "\" needs " + std::string(option.what);
            return true;
        }
        // The "=" test stops a longer argument with the same prefix, such as "--codepagex", from
        // matching; "--codepage=" yields an empty value, not an error.
        if (arg.starts_with(option.name) && arg.substr(option.name.size()).starts_with('=')) {
            // Each occurrence overwrites the member, so with "--base64=url --base64 pem" the later
            // one, "pem", is kept.
            command.*option.value = std::string(arg.substr(option.name.size() + 1));
            return true;
        }
    }
    return false;
}

constexpr std::string_view kUsageText =
    "Usage: voduvi [--codepage NAME] [--base64 NAME] [--headers] [FILE]\n"
    "       voduvi --help | --version\n"
    "\n"
    "Starts the Voduvi text converter. FILE, when given, opens into the upper field once the\n"
    "work mode is chosen, as a file dropped on the window does. One FILE at most; put \"--\"\n"
    "before a FILE whose name starts with \"-\". Qt's own options (such as -style NAME) are\n"
    "accepted too.\n"
    "\n"
    "--codepage NAME  show and type the texts in this code page (an iconv name such as UTF-8,\n"
    "                 KOI8-R or CP866) instead of Windows-1251; it wins over VODUVI_CODEPAGE.\n"
    "                 The settings dialog changes it while the program runs.\n"
    "--base64 NAME    the Base64 of \"1 способ\" in both directions: mime (one line, the\n"
    "                 default), mime76 (lines of 76), pem (lines of 64), url (the URL-safe\n"
    "                 alphabet, no padding) or url-padded. The settings dialog changes it.\n"
    "--headers        decoding with \"1 способ\" or \"3 способ\" decodes the mail headers'\n"
    "                 encoded words (=?charset?B?...?= and ?Q?) and leaves the rest as it is.\n"
    "\n"
    "Exit status: 0 done, 1 an error reported at start, 2 wrong arguments.\n";

} // namespace

TCommandLine ParseCommandLine(int argc, const char* const argv[]) {
    TCommandLine command;
    bool optionsEnded = false;
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The answer is a fresh TCommandLine, so faults already collected are dropped: "--bogus
        // --help" still gives Help.
        if (!optionsEnded && (arg == "--help" || arg == "--version")) {
            TCommandLine answer;
            answer.action = arg == "--help" ? TCommandLine::Action::Help : TCommandLine::Action::Version;
            return answer;
        }
        // Value options are tried before the "--" test; once options have ended, "--codepage" is
        // taken as FILE.
        if (!optionsEnded && TakeValueOption(argc, argv, i, command))
            continue;
        // After "--", every argument, including "--help" and names starting with "-", falls
        // through to the FILE branches.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--headers") {
            command.headers = true;
        } else if (!optionsEnded && arg.starts_with('-')) {
            // Keep looking: a later --help still answers, but the first fault is the one reported.
            if (command.error.empty())
                command.error = "unknown option " + DoubleQuotedName(arg);
        } else if (command.file) {
            if (command.error.empty())
                command.error = "only one FILE can be opened";
        } else {
            command.file = std::string(arg);
        }
    }
    // On any fault, everything parsed is discarded, so a UsageError result carries only the error
    // text.
    if (!command.error.empty()) {
        command.action = TCommandLine::Action::UsageError;
        command.file.reset();
        command.codePage.reset();
        command.base64.reset();
        command.headers = false;
    }
    return command;
}

std::string_view UsageText() {
    return kUsageText;
}

std::string VersionText() {
    // VODUVI_VERSION must expand to a string literal for this concatenation to compile.
    return "voduvi " VODUVI_VERSION "\n";
}
