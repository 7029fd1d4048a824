// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "Base64Pieces.h"
#include "Methods.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data.reserve(static_cast<std::size_t>(info.st_size)); // memory stays input plus output
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
        if (got > 0)
            data.append(chunk, static_cast<std::size_t>(got));
    }
}

struct Input {
    int fd = -1;
    std::string name;
    bool owned = false;
    ~Input() {
        if (owned)
            ::close(fd);
    }
};

bool OpenInput(std::string_view path, Input& input, std::string& error) {
    const bool fromStdin = path.empty() || path == "-";
    input.name = fromStdin ? std::string("standard input") : std::string(path);
    input.fd = fromStdin ? STDIN_FILENO : ::open(input.name.c_str(), O_RDONLY | O_CLOEXEC);
    input.owned = !fromStdin && input.fd >= 0;
    if (input.fd < 0)
        error = input.name + ": " + std::strerror(errno);
    return input.fd >= 0;
}

// The whole input through EncodeText or DecodeText, and the whole result out with one write.
bool CodeWhole(const MethodCoders& coders, bool encode, const Input& input, std::string& error) {
    std::string data;
    if (!ReadAll(input.fd, data)) {
        error = input.name + ": " + std::strerror(errno);
        return false;
    }
    const std::string output = encode ? coders.encoder->EncodeText(data) : coders.decoder->DecodeText(std::move(data));
    if (!WriteAll(STDOUT_FILENO, output)) {
        error = std::string("standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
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

    MethodCoders coders;
    try {
        coders = MakeMethodCoders(method); // an unknown VODUVI_CODEPAGE raises here
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    Input input;
    std::string error;
    if (!OpenInput(argc == 4 ? argv[3] : "", input, error))
        return Fail(error);

    // Base64 goes piece by piece where that gives the same result (see Base64Pieces.h).
    const bool encode = direction == "encode";
    bool done = false;
    try {
        if (method == "base64" && encode)
            done = EncodeBase64InPieces(*coders.encoder, input.fd, input.name, STDOUT_FILENO, error);
        else if (method == "base64")
            done = DecodeBase64InPieces(*coders.decoder, input.fd, input.name, STDOUT_FILENO, error);
        else
            done = CodeWhole(coders, encode, input, error);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return done ? kOk : Fail(error);
}
