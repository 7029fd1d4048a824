// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Between the program's texts (bytes in the ANSI code page of this run) and Qt's strings.
QString FromAnsi(std::string_view bytes);
// A character that the code page cannot hold becomes "?".
std::string ToAnsi(const QString& text);
// What survives the code page: text with every character it cannot hold replaced by "?".
QString ThroughAnsi(const QString& text);
