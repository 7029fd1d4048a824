// SPDX-License-Identifier: MIT
#include "cli/HeaderTransfer.h"

#include "cli/DecodedOutput.h"
#include "cli/Transfer.h"
#include "codecs/IdCoder.h"
#include "codecs/methods/EncodedWords.h"
#include "codecs/methods/EncodedWordsEncoder.h"
#include "codecs/streaming/TextPlace.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <exception>
#include <string>

namespace {

// Each read asks for up to 64 KiB.
constexpr std::size_t kBlock = 64 * 1024;

// Either coder, read block by block; the text of the input that a coder may still place an error
// in stays in window, with the position where it starts.
template <typename Coder> void Transfer(Coder& coder, TInput& input, int output) {
    // The output is chosen before any byte is decoded, so a codec error can still discard what
    // Keep wrote.
    const auto result = TDecodedOutput::For(output, kHeldResultMemory);
    TTextPosition windowStart;
    std::string window, piece, out;
    try {
        for (;;) {
            piece.resize(kBlock);
            piece.resize(input.Read(piece.data(), piece.size()));
            if (piece.empty())
                break;
            window += piece;
            out.clear();
            coder.Add(piece, out);
            result->Keep(out);
            // Bytes the coder no longer holds can no longer carry an error. For example, a
            // 70000-byte window with 10 held settles 69990; windowStart moves past them and only
            // the last 10 stay.
            const std::size_t settled = window.size() - std::min(window.size(), coder.HeldBytes());
            windowStart = Advanced(windowStart, std::string_view(window).substr(0, settled));
            window.erase(0, settled);
        }
        out.clear();
        coder.End(out);
        result->Keep(out);
    } catch (const EIdException& error) {
        // A file that changed raises its own error instead of a codec error placed in bytes that
        // are no longer there.
        input.CheckUnchanged();
        // The error's offset is counted from the start of the input. For example, with
        // windowStart.offset 65530 and an error at 65535, first is 5 within window.
        const auto first = static_cast<std::size_t>(static_cast<std::uint64_t>(error.Offset()) - windowStart.offset);
        const TTextPosition at = Advanced(windowStart, std::string_view(window).substr(0, first));
        const ECodecErrorAt placed(error.Message(), error.Offset(), error.Length(),
                                   LineColumnAt(at, std::string_view(window).substr(first)));
        try {
            result->Discard();
        } catch (const ESystemError& notTakenBack) {
            throw ECodecErrorLeftOutput(std::make_exception_ptr(placed), notTakenBack.what());
        }
        throw placed;
    }
    // Finish runs before Commit, so held output is not written when the file changed.
    input.Finish();
    result->Commit();
}

} // namespace

AnsiCodePage HeaderCodePage(bool named, bool encode) {
    if (named)
        return AnsiCodePage::Active();
    if (encode)
        return AnsiCodePage::Load("UTF-8");
    // Without setlocale the program stays in the C locale, and nl_langinfo would report that
    // locale's character set rather than the user's.
    std::setlocale(LC_ALL, "");
    return AnsiCodePage::Load(nl_langinfo(CODESET));
}

void DecodeHeaders(const AnsiCodePage& page, TInput& input, int output) {
    TEncodedWordsDecoder decoder(page);
    Transfer(decoder, input, output);
}

void EncodeHeader(const AnsiCodePage& page, TInput& input, int output) {
    TEncodedWordsEncoder encoder(page);
    Transfer(encoder, input, output);
}
