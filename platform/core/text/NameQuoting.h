// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Names from the command line, the environment or the file system, made safe for messages on a
// terminal: a name with a control character (ESC, DEL, a C1 control) or a byte that is no UTF-8
// would otherwise reach the terminal raw and could drive it. Such a name is quoted the way a shell
// reads it back, as GNU tools quote names in their messages: 'text'$'\033''text'. A name of
// printable characters (UTF-8 ones included) stays as it is.

// Whether every byte of text belongs to a printable character: ASCII from space to "~", or a
// well-formed UTF-8 character from U+00A0 on.
bool IsPrintableText(std::string_view text);

// text in single quotes, every non-printable byte in a $'...' part as a C escape (\t, \n, \r, \a,
// \b, \f, \v, else three octal digits), a single quote as '\''.
std::string ShellQuoted(std::string_view text);

// name as it is when it is printable and not empty, else ShellQuoted (an empty name shows as '').
std::string PrintableName(std::string_view name);

// "name" in double quotes when it is printable, else ShellQuoted: for messages that put a name in
// double quotes.
std::string DoubleQuotedName(std::string_view name);
