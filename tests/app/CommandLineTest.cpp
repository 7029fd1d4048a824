// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Action = TCommandLine::Action;

// One expected parse: the action, the FILE operand and the error text, then the option values;
// codePage, base64 and headers default to unset or false, so a row that uses none of those options
// can end at its error string.
struct Case {
    std::vector<const char*> args; // after the program name
    Action action;
    std::optional<std::string> file;
    std::string error;
    std::optional<std::string> codePage = std::nullopt;
    std::optional<std::string> base64 = std::nullopt;
    bool headers = false;
};

// Builds argv as main receives it, with the program name "voduvi" at index 0 and the row's
// arguments after it, so ParseCommandLine sees a count one larger than the row; the vector lives
// until the call returns.
TCommandLine Parse(const std::vector<const char*>& args) {
    std::vector<const char*> argv{"voduvi"};
    argv.insert(argv.end(), args.begin(), args.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Rules the rows fix: "--" makes every later argument a FILE; --help and --version win over usage
// errors; the first unknown option is reported before a second FILE is; a lone "-" counts as an
// option; unprintable bytes are quoted shell-style in the error; --codepage and --base64 take the
// next argument even when it starts with "--", accept "=value", keep the last repeat and do not
// check names; --headers takes no value, and a longer spelling such as --base64x is unknown.
const Case kCases[] = {
    {{}, Action::Run, std::nullopt, ""},
    {{"letter.txt"}, Action::Run, "letter.txt", ""},
    {{""}, Action::Run, "", ""},
    {{"--", "-letter.txt"}, Action::Run, "-letter.txt", ""},
    {{"--", "--help"}, Action::Run, "--help", ""},
    {{"--help"}, Action::Help, std::nullopt, ""},
    {{"letter.txt", "--version"}, Action::Version, std::nullopt, ""},
    {{"--version", "--help"}, Action::Version, std::nullopt, ""},
    {{"--bogus", "--help"}, Action::Help, std::nullopt, ""},
    {{"one.txt", "two.txt", "--help"}, Action::Help, std::nullopt, ""},
    {{"--bogus"}, Action::UsageError, std::nullopt, "unknown option \"--bogus\""},
    {{"letter.txt", "-x"}, Action::UsageError, std::nullopt, "unknown option \"-x\""},
    {{"-"}, Action::UsageError, std::nullopt, "unknown option \"-\""},
    {{"-\x1b[7m"}, Action::UsageError, std::nullopt, "unknown option '-'$'\\033''[7m'"},
    {{"one.txt", "two.txt"}, Action::UsageError, std::nullopt, "only one FILE can be opened"},
    {{"-x", "one.txt", "two.txt"}, Action::UsageError, std::nullopt, "unknown option \"-x\""},
    {{"--", "one.txt", "-x"}, Action::UsageError, std::nullopt, "only one FILE can be opened"},
    {{"--codepage", "UTF-8"}, Action::Run, std::nullopt, "", "UTF-8"},
    {{"--codepage=KOI8-R", "letter.txt"}, Action::Run, "letter.txt", "", "KOI8-R"},
    {{"letter.txt", "--codepage", "CP866"}, Action::Run, "letter.txt", "", "CP866"},
    {{"--codepage", "CP866", "--codepage", "UTF-8"}, Action::Run, std::nullopt, "", "UTF-8"},
    {{"--codepage", "--help"}, Action::Run, std::nullopt, "", "--help"},
    {{"--codepage="}, Action::Run, std::nullopt, "", ""},
    {{"--codepage", "no such page"}, Action::Run, std::nullopt, "", "no such page"},
    {{"--", "--codepage"}, Action::Run, "--codepage", ""},
    {{"--codepage"}, Action::UsageError, std::nullopt, "option \"--codepage\" needs a code page name"},
    {{"--codepage", "UTF-8", "-x"}, Action::UsageError, std::nullopt, "unknown option \"-x\""},
    {{"--base64", "url", "token.txt"}, Action::Run, "token.txt", "", std::nullopt, "url"},
    {{"--base64=pem", "--codepage=UTF-8"}, Action::Run, std::nullopt, "", "UTF-8", "pem"},
    {{"--base64", "url", "--base64", "mime76"}, Action::Run, std::nullopt, "", std::nullopt, "mime76"},
    {{"--base64", "no such variant"}, Action::Run, std::nullopt, "", std::nullopt, "no such variant"},
    {{"--base64"}, Action::UsageError, std::nullopt, "option \"--base64\" needs a Base64 variant name"},
    {{"--base64x"}, Action::UsageError, std::nullopt, "unknown option \"--base64x\""},
    {{"--base64", "url", "-x"}, Action::UsageError, std::nullopt, "unknown option \"-x\""},
    {{"--headers", "mail.txt"}, Action::Run, "mail.txt", "", std::nullopt, std::nullopt, true},
    {{"--", "--headers"}, Action::Run, "--headers", ""},
    {{"--headers=1"}, Action::UsageError, std::nullopt, "unknown option \"--headers=1\""},
};

TEST(CommandLine, ParsesEveryCase) {
    for (const Case& c : kCases) {
        std::string line;
        // Rebuilds the row as a quoted command for the trace, so {"--", "-x"} shows as voduvi '--'
        // '-x'.
        for (const char* arg : c.args)
            line += std::string(" '") + arg + "'";
        SCOPED_TRACE("voduvi" + line);
        const TCommandLine command = Parse(c.args);
        // Every field is compared even where the row keeps its default, so a parse that sets an
        // extra option also fails.
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.file, c.file);
        EXPECT_EQ(command.error, c.error);
        EXPECT_EQ(command.codePage, c.codePage);
        EXPECT_EQ(command.base64, c.base64);
        EXPECT_EQ(command.headers, c.headers);
    }
}

} // namespace
