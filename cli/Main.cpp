// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "MappedFile.h"
#include "Methods.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kUsageText =
    "Usage: voduvi-cli (encode|decode) (base64|uue|xxe|qp) [FILE]\n"
    "\n"
    "Encodes or decodes the bytes of FILE, or of standard input when FILE is absent or \"-\",\n"
    "and writes the result to standard output exactly, adding nothing.\n"
    "\n"
    "Methods: base64 (MIME alphabet), uue, xxe, qp (quoted-printable).\n"
    "Exit status: 0 done, 1 a codec or file error, 2 wrong arguments.\n";

enum ExitCode { kOk = 0, kFailed = 1, kWrongArguments = 2 };

int UsageError() {
    std::fwrite(kUsageText.data(), 1, kUsageText.size(), stderr);
    return kWrongArguments;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "voduvi-cli: %s\n", message.c_str());
    return kFailed;
}

// Reads every byte of the descriptor; false with errno set on failure.
bool ReadAll(int fd, std::string& data) {
    struct stat info {};
    // Memory stays input plus output: one byte more than the file lets the read that finds its end
    // happen without growing the text.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data.reserve(static_cast<std::size_t>(info.st_size) + 1);
    constexpr std::size_t kChunk = 1 << 20;
    for (;;) {
        const std::size_t used = data.size();
        const std::size_t room = data.capacity() - used;
        const std::size_t chunk = room > 0 ? std::min(room, kChunk) : kChunk;
        data.resize(used + chunk);
        const ssize_t got = ::read(fd, data.data() + used, chunk);
        data.resize(used + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
    }
}

bool ReadInput(std::string_view path, std::string& data, std::string& error) {
    const bool fromStdin = path.empty() || path == "-";
    const std::string name = fromStdin ? std::string("standard input") : std::string(path);
    const int fd = fromStdin ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ReadAll(fd, data);
    if (!ok)
        error = name + ": " + std::strerror(errno);
    if (fd >= 0 && !fromStdin)
        ::close(fd);
    return ok;
}

bool WriteOutput(const std::string& data, std::string& error) {
    errno = 0;
    const bool ok = std::fwrite(data.data(), 1, data.size(), stdout) == data.size() && std::fflush(stdout) == 0;
    if (!ok)
        error = std::string("standard output: ") + std::strerror(errno ? errno : EIO);
    return ok;
}

// Coding a big text touches hundreds of megabytes of fresh memory, and on 4 KiB pages the page
// faults cost more than the coding itself. glibc backs its large blocks with transparent huge
// pages when its tunable asks for that, and reads tunables only at start-up: so the program starts
// itself once more with the tunable added, unless the caller has chosen a setting.
void RestartWithHugePages(char** argv) {
    constexpr std::string_view kTunable = "glibc.malloc.hugetlb";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::string_view(tunables).find(kTunable) != std::string_view::npos)
        return;
    const std::string value =
        (tunables && *tunables ? std::string(tunables) + ":" : std::string()) + std::string(kTunable) + "=1";
    if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0)
        ::execv("/proc/self/exe", argv); // returns only when it fails: then go on as we are
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fwrite(kUsageText.data(), 1, kUsageText.size(), stdout);
        return kOk;
    }
    if (argc < 3 || argc > 4)
        return UsageError();
    const std::string_view direction = argv[1];
    const std::string_view method = argv[2];
    if ((direction != "encode" && direction != "decode") || !IsKnownMethod(method))
        return UsageError();

    RestartWithHugePages(argv);
    const std::string_view path = argc == 4 ? argv[3] : "";
    const bool encode = direction == "encode";
    // Decoding takes the text over and works in it; encoding only reads it, so a file is mapped.
    MappedFile mapped;
    const bool isMapped = encode && !path.empty() && path != "-" && mapped.Map(std::string(path));
    std::string input, error;
    if (!isMapped && !ReadInput(path, input, error))
        return Fail(error);

    std::string output;
    try {
        const MethodCoders coders = MakeMethodCoders(method);
        if (encode)
            output = coders.encoder->EncodeText(isMapped ? mapped.Bytes() : std::string_view(input));
        else
            output = coders.decoder->DecodeText(std::move(input));
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (!WriteOutput(output, error))
        return Fail(error);
    return kOk;
}
