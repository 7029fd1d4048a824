// SPDX-License-Identifier: MIT
#include "Pieces.h"

#include "IdCoderUUE.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

namespace {

// Bytes: whole groups and whole 45-byte lines, and small enough for the cache.
constexpr std::size_t kEncodePiece = 45 * 4096;
static_assert(kEncodePiece % TIdEncoderUUEBase::kLineBytes == 0 && kEncodePiece % 3 == 0);
constexpr std::size_t kDecodeBlock = 256 * 1024;

std::string Reason(const std::string& name) {
    return name + ": " + std::strerror(errno);
}

// Reads until count bytes are in or the input ends; -1 on error.
std::int64_t ReadFully(int fd, char* buffer, std::size_t count, std::int64_t offset, bool positioned) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = positioned ? ::pread(fd, buffer + got, count - got, offset + static_cast<off_t>(got))
                                     : ::read(fd, buffer + got, count - got);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(got);
}

// One pass over the input in pieces, each decoded piece handed to keep(). A regular file is read
// from start with pread, so that it can be passed over twice; anything else is read as it comes.
class TDecodePass {
public:
    TDecodePass(TIdDecoder& decoder, TPieceCut cut, int input, std::int64_t start, bool positioned)
        : m_decoder(decoder), m_cut(cut), m_input(input), m_start(start), m_positioned(positioned) {}

    // False when the input cannot be read, or keep() says so. A codec error of the whole text is
    // raised, at the end, after the input has been read to its end.
    template <typename Keep> bool Run(Keep keep) {
        std::string piece, carry;
        std::exception_ptr firstError;
        for (std::int64_t offset = m_start;;) {
            // The piece is what was carried, then a block of new input, in the piece's own buffer
            // (fresh memory costs more than copying what is carried). A block is at least as long
            // as what was carried: a long stretch without a cut is copied and searched a logarithmic
            // number of times, so it stays linear.
            piece.assign(carry);
            const std::size_t carried = piece.size();
            const std::size_t block = std::max(kDecodeBlock, carried);
            piece.resize(carried + block);
            const std::int64_t got = ReadFully(m_input, piece.data() + carried, block, offset, m_positioned);
            if (got < 0)
                return false;
            offset += got;
            piece.resize(carried + static_cast<std::size_t>(got));
            const bool last = got == 0;
            const std::size_t cut = last ? piece.size() : m_cut(piece);
            if (cut == 0 && !last) {
                carry.swap(piece);
                continue;
            }
            carry.assign(piece, cut);
            piece.resize(cut);
            if (last) { // the last piece may hold the whole text's own error (Base64's uneven end)
                std::string decoded = m_decoder.DecodeText(std::move(piece));
                if (firstError)
                    std::rethrow_exception(firstError);
                return keep(decoded);
            }
            if (firstError)
                continue; // the rest is only read, to learn whether the whole text's end fails
            try {
                std::string decoded = m_decoder.DecodeText(std::move(piece));
                if (!keep(decoded))
                    return false;
                piece = std::move(decoded); // its buffer, if not kept, serves the next piece
            } catch (const EIdException&) {
                firstError = std::current_exception();
            }
        }
    }

private:
    TIdDecoder& m_decoder;
    TPieceCut m_cut;
    int m_input;
    std::int64_t m_start;
    bool m_positioned;
};

} // namespace

bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool EncodeInPieces(TIdEncoder& encoder, bool lines, int input, const std::string& inputName, int output,
                    std::string& error) {
    std::string piece;
    bool first = true;
    const auto put = [&](std::string_view bytes) {
        const bool written =
            (!lines || first || WriteAll(output, "\r\n")) && WriteAll(output, encoder.EncodeText(bytes));
        first = false;
        if (!written)
            error = Reason("standard output");
        return written;
    };
    for (;;) {
        piece.resize(kEncodePiece);
        const std::int64_t got = ReadFully(input, piece.data(), kEncodePiece, 0, false);
        if (got < 0) {
            error = Reason(inputName);
            return false;
        }
        piece.resize(static_cast<std::size_t>(got));
        std::string_view rest(piece);
        if (rest.empty() && !first)
            return true;
        // A last piece of 46 to 63 bytes alone would be one line; in a longer text it is a line of
        // 45 bytes and one of the rest.
        if (lines && !first && rest.size() > TIdEncoderUUEBase::kLineBytes &&
            rest.size() <= TIdEncoderUUEBase::kOneLineMaxBytes) {
            if (!put(rest.substr(0, TIdEncoderUUEBase::kLineBytes)))
                return false;
            rest.remove_prefix(TIdEncoderUUEBase::kLineBytes);
        }
        if (!put(rest))
            return false;
        if (piece.size() < kEncodePiece)
            return true;
    }
}

bool DecodeInPieces(TIdDecoder& decoder, TPieceCut cut, bool rereadFile, int input, const std::string& inputName,
                    int output, std::string& error) {
    struct stat info {};
    const bool regular = ::fstat(input, &info) == 0 && S_ISREG(info.st_mode);
    const std::int64_t start = regular ? ::lseek(input, 0, SEEK_CUR) : -1;
    bool written = true;
    const auto writeOut = [&](std::string_view bytes) { return written = WriteAll(output, bytes); };
    bool read = true;
    if (rereadFile && start >= 0) {
        // Read twice: first only to learn that it decodes, then to write.
        read = TDecodePass(decoder, cut, input, start, true).Run([](const std::string&) { return true; }) &&
               TDecodePass(decoder, cut, input, start, true).Run(writeOut);
    } else {
        // Read once; the decoded pieces wait in one text, written when the whole has decoded.
        std::string held;
        if (start >= 0 && info.st_size > start)
            held.reserve(static_cast<std::size_t>(info.st_size - start)); // most decodings are no longer
        read = TDecodePass(decoder, cut, input, std::max<std::int64_t>(start, 0), start >= 0)
                   .Run([&](const std::string& bytes) {
                       held += bytes;
                       return true;
                   });
        if (read)
            writeOut(held);
    }
    if (!read || !written)
        error = Reason(written ? inputName : std::string("standard output"));
    return read && written;
}
