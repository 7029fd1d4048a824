// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the command line of voduvi asks for. Parsed twice: before Qt starts, for --help and
// --version (which need no display), and once Qt has taken its own options out of argv.
struct TCommandLine {
    enum class Action { Run, Help, Version, UsageError };

    Action action = Action::Run;
    std::optional<std::string> file;     // the file to open into the upper field (Run)
    std::optional<std::string> codePage; // the code page the fields start in (--codepage NAME), unchecked
    std::optional<std::string> base64;   // the Base64 variant "1 способ" starts with (--base64 NAME), unchecked
    bool headers = false;                // decoding opens mail headers' encoded words (--headers)
    std::string error;                   // why the arguments make no command (UsageError)
};

// --help or --version anywhere before "--" wins (the first of them); "--codepage NAME" (or
// "--codepage=NAME") names the code page and "--base64 NAME" the Base64 variant, the last one of
// each counting; "--headers" turns on the decoding of mail headers; every other argument starting
// with "-" is an unknown option, and one FILE at most may follow.
TCommandLine ParseCommandLine(int argc, const char* const argv[]);

// The usage text, ending in a line break.
std::string_view UsageText();

// "voduvi " and the project's version, with a line break.
std::string VersionText();
