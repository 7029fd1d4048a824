// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include "core/NameQuoting.h"

namespace {

constexpr std::string_view kCodePageOption = "--codepage";

constexpr std::string_view kUsageText =
    "Usage: voduvi [--codepage NAME] [FILE]\n"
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
    "\n"
    "Exit status: 0 done, 1 an error reported at start, 2 wrong arguments.\n";

} // namespace

TCommandLine ParseCommandLine(int argc, const char* const argv[]) {
    TCommandLine command;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--help")
            return {TCommandLine::Action::Help, std::nullopt, std::nullopt, {}};
        if (!optionsEnded && arg == "--version")
            return {TCommandLine::Action::Version, std::nullopt, std::nullopt, {}};
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == kCodePageOption) {
            if (i + 1 < argc)
                command.codePage = std::string(argv[++i]);
            else if (command.error.empty())
                command.error = "option \"--codepage\" needs a code page name";
        } else if (!optionsEnded && arg.starts_with("--codepage=")) {
            command.codePage = std::string(arg.substr(kCodePageOption.size() + 1));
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
    if (!command.error.empty()) {
        command.action = TCommandLine::Action::UsageError;
        command.file.reset();
        command.codePage.reset();
    }
    return command;
}

std::string_view UsageText() {
    return kUsageText;
}

std::string VersionText() {
    return "voduvi " VODUVI_VERSION "\n";
}
