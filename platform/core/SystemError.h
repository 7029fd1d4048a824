// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A failure of the system (not of a codec): a file that cannot be read or written, or one that
// changed while it was read. Its message names the file and the reason.
class ESystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// name, ": " and the reason errno gives.
[[noreturn]] void RaiseSystemError(const std::string& name);

// Writes all of bytes to fd; raises ESystemError naming name on an error.
void WriteAll(int fd, std::string_view bytes, const std::string& name);
