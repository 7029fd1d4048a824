// SPDX-License-Identifier: MIT
#include "core/SystemError.h"

#include "core/Descriptors.h"

#include <cerrno>
#include <cstring>

void RaiseSystemError(const std::string& name) {
    // errno is read as the message is built, so nothing that changes it may run between the
    // failing call and this one.
    throw ESystemError(name + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::string_view bytes, const std::string& name) {
    if (!WriteFully(fd, bytes))
        RaiseSystemError(name);
}
