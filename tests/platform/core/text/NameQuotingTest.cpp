// SPDX-License-Identifier: MIT
#include "core/text/NameQuoting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A name's raw bytes and the form PrintableName must show for it.
struct TCase {
    std::string name, shown;
};

// Printable names, multi-byte UTF-8 letters included, stay as they are; empty names, control
// bytes, C1 characters and invalid UTF-8 become shell quoting, with unprintable bytes as octal or
// letter escapes inside $'...' and a single quote written as '\''.
const TCase kCases[] = {
    {"letter.txt", "letter.txt"},
    {"a b 'c' \"d\" $e", "a b 'c' \"d\" $e"},
    {"Кот.txt", "Кот.txt"},
    {"", "''"},
    {"\x1b[7mX", "''$'\\033''[7mX'"},
    {"a\tb\n", "'a'$'\\t''b'$'\\n'"},
    {"it's\x01", "'it'\\''s'$'\\001'"},
    {"\x7f\x07\x08\x0b\x0c\r", "''$'\\177\\a\\b\\v\\f\\r'"},
    {"\xff\xfe", "''$'\\377\\376'"},
    {"\xc2\x9b"
     "1m",
     "''$'\\302\\233''1m'"}, // U+009B, the C1 CSI
    {"\xd0", "''$'\\320'"},  // a cut character
    {"\xc2\xa0\xe2\x80\x94", "\xc2\xa0\xe2\x80\x94"},
};

TEST(NameQuoting, PrintableNamesStayAndOthersAreQuotedAsAShellReadsThem) {
    for (const TCase& c : kCases) {
        EXPECT_EQ(PrintableName(c.name), c.shown) << c.shown;
        // DoubleQuotedName wraps printable text in double quotes and otherwise gives the same
        // quoted form as PrintableName.
        EXPECT_EQ(DoubleQuotedName(c.name), IsPrintableText(c.name) ? "\"" + c.name + "\"" : c.shown) << c.shown;
    }
}

// bash reads every quoted form back as the name's own bytes.
TEST(NameQuoting, BashReadsTheQuotedFormBack) {
    for (const TCase& c : kCases) {
        // The name is quoted twice: popen's shell removes the outer quoting, so bash -c receives
        // "printf %s " followed by the inner quoted form and prints the name's own bytes.
        const std::string command = "bash -c \"printf %s \"" + ShellQuoted(ShellQuoted(c.name));
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string read;
        for (int ch; (ch = std::fgetc(pipe)) != EOF;)
            read.push_back(static_cast<char>(ch));
        // pclose gives 0 only when the command exited with status 0.
        EXPECT_EQ(::pclose(pipe), 0) << command;
        EXPECT_EQ(read, c.name) << ShellQuoted(c.name);
    }
}

} // namespace
