// SPDX-License-Identifier: MIT
// voduvi-cli: encodes or decodes raw bytes with the program's coders.
#include "cli/DecodedOutput.h"
#include "cli/Descriptors.h"
#include "cli/Methods.h"
#include "cli/Pieces.h"
#include "core/AnsiCodePage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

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

// Reads all that is left of the input.
std::string ReadAll(TInput& input) {
    std::string data;
    if (const std::int64_t left = input.RegularBytesLeft(); left >= 0)
        data.reserve(static_cast<std::size_t>(left) + 1); // the read that finds the end needs no more
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t got = kChunk; got > 0;) {
        const std::size_t used = data.size();
        data.resize(used + std::max(kChunk, data.capacity() - used));
        got = input.Read(data.data() + used, data.size() - used);
        data.resize(used + got);
    }
    input.Finish();
    return data;
}

void Run(const MethodCoders& coders, bool encode, TInput& input) {
    input.CheckNotTheSameFileAs(STDOUT_FILENO);
    if (encode) {
        if (coders.encodePieces == TEncodePieces::kWholeGroups || coders.encodePieces == TEncodePieces::kWholeLines)
            return EncodeInPieces(*coders.encoder, coders.encodePieces == TEncodePieces::kWholeLines, input,
                                  STDOUT_FILENO);
        // The encoder's own stream: its lines run on across every read.
        TInputStream source(input);
        TOutputStream dest(STDOUT_FILENO);
        coders.encoder->EncodeToStream(source, kAllBytes, dest);
        return input.Finish();
    }
    const auto output = TDecodedOutput::For(STDOUT_FILENO, input.RegularBytesLeft());
    if (const TDecodingPieces pieces = DecodingPieces(coders.name); pieces.cut)
        return DecodeInPieces(*coders.decoder, pieces, input, *output);
    output->Keep(coders.decoder->DecodeText(ReadAll(input)));
    output->Commit();
}

} // namespace

int main(int argc, char** argv) {
    if (std::any_of(argv + 1, argv + argc, [](const char* arg) { return std::string_view(arg) == "--help"; })) {
        std::fwrite(kUsageText.data(), 1, kUsageText.size(), stdout);
        return kOk;
    }
    if (argc < 3 || argc > 4)
        return UsageError();
    const std::string_view direction = argv[1];
    const std::string_view method = argv[2];
    if ((direction != "encode" && direction != "decode") || !IsKnownMethod(method))
        return UsageError();
    const std::string_view path = argc == 4 ? argv[3] : "-";
    try {
        AnsiCodePage::Active(); // an unknown VODUVI_CODEPAGE fails every method alike
        // A closed standard output would otherwise be taken by the input file's descriptor.
        if (::fcntl(STDOUT_FILENO, F_GETFD) < 0)
            RaiseSystemError("standard output");
        const MethodCoders coders = MakeMethodCoders(method);
        TInput input(path == "-" ? nullptr : argv[3]);
        Run(coders, direction == "encode", input);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return kOk;
}
