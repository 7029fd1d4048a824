// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "MappedFile.h"
#include "Methods.h"
#include "Pieces.h"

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
// Decoding takes the text over and works in it; encoding only reads it, so a file is mapped.
bool CodeWhole(const MethodCoders& coders, bool encode, const Input& input, std::string& error) {
    MappedFile mapped;
    const bool isMapped = encode && input.owned && mapped.Map(input.name);
    std::string data;
    if (!isMapped && !ReadAll(input.fd, data)) {
        error = input.name + ": " + std::strerror(errno);
        return false;
    }
    const std::string output = encode ? coders.encoder->EncodeText(isMapped ? mapped.Bytes() : std::string_view(data))
                                      : coders.decoder->DecodeText(std::move(data));
    if (!WriteAll(STDOUT_FILENO, output)) {
        error = std::string("standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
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

    // Big inputs go piece by piece wherever that gives the same result (see Pieces.h).
    const bool encode = direction == "encode";
    // Base64 decodes so much faster than fresh memory is touched that a file is read twice rather
    // than its result held.
    const bool rereadFile = method == "base64";
    bool done = false;
    try {
        if (encode && method != "qp") // quoted-printable's lines run on across any cut
            done = EncodeInPieces(*coders.encoder, method != "base64", input.fd, input.name, STDOUT_FILENO, error);
        else if (const TPieceCut cut = encode ? nullptr : DecodingCut(method))
            done = DecodeInPieces(*coders.decoder, cut, rereadFile, input.fd, input.name, STDOUT_FILENO, error);
        else
            done = CodeWhole(coders, encode, input, error);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return done ? kOk : Fail(error);
}
