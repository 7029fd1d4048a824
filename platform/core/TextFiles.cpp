// SPDX-License-Identifier: MIT
#include "core/TextFiles.h"

#include "core/Descriptors.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Where the first CR or LF stands that is not part of a CR LF pair; npos when there is none.
std::size_t FirstLoneLineBreak(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // An LF is lone at the very start or after any byte but CR: "a\nb" gives 1, while "a\r\nb"
        // passes over it.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return i;
        // A CR is lone at the end of the bytes or before any byte but LF, so a trailing CR is
        // found too.
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return i;
    }
    return std::string_view::npos;
}

std::string Reason(int error) {
    return std::strerror(error);
}

[[noreturn]] void FailOpen(const std::string& path, int error) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + Reason(error));
}

} // namespace

std::string ToCrLfLineBreaks(std::string bytes) {
    // Scanning first lets bytes that are already all CR LF go back unchanged without building a
    // second string.
    const std::size_t first = FirstLoneLineBreak(bytes);
    if (first == std::string::npos)
        return bytes;
    std::string text;
    // Reserves one extra byte per 32 for the breaks that grow from one byte to two; append still
    // grows the string if more are needed.
    text.reserve(bytes.size() + bytes.size() / 32);
    text.append(bytes, 0, first);
    for (std::size_t i = first; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r') {
            text += "\r\n";
            // The LF of a CR LF pair is skipped, so the pair is written once and does not become
            // two breaks.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (ch == '\n') {
            text += "\r\n";
        } else {
            text += ch;
        }
    }
    return text;
}

std::string LoadTextFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        FailOpen(path, errno);
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        FailOpen(path, errno);
    // Opening a directory for reading succeeds, so it is refused here with the open error rather
    // than failing on the first read.
    if (S_ISDIR(info.st_mode))
        FailOpen(path, EISDIR);
    std::string bytes;
    // Only a regular file's size is used to reserve room; other kinds of files are read into a
    // string that grows as needed.
    if (S_ISREG(info.st_mode))
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (bool ok = true;;) {
        const std::size_t got = ReadFully(file.Get(), buffer, sizeof buffer, ok);
        if (!ok)
            throw EReadError("Stream read error");
        bytes.append(buffer, got);
        // A read shorter than the buffer ends the loop, so a file of exactly 65536 bytes takes a
        // second read that adds nothing.
        if (got < sizeof buffer)
            break;
    }
    return ToCrLfLineBreaks(std::move(bytes));
}
