// SPDX-License-Identifier: MIT
#include "Base64Pieces.h"

#include "IdCoder3to4.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>

namespace {

constexpr std::size_t kEncodePiece = 3 * 65536; // bytes: whole groups, and small enough for the cache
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

// How many characters of text[0, length) decoding keeps. Base64 text rarely holds a blank, and
// every blank is below '!', so eight bytes at a time are first checked for any byte below '!'.
std::size_t CountKept(const char* text, std::size_t length) {
    constexpr std::uint64_t ones = 0x0101010101010101u, tops = 0x8080808080808080u;
    std::size_t blanks = 0, i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (((word - ones * '!') & ~word & tops) == 0)
            continue;
        for (std::size_t k = i; k < i + 8; ++k)
            blanks += IsSkippedBlank(text[k]);
    }
    for (; i < length; ++i)
        blanks += IsSkippedBlank(text[i]);
    return length - blanks;
}

// Where to cut text so that the kept characters before the cut number a multiple of 4.
std::size_t CutPoint(const std::string& text) {
    std::size_t surplus = CountKept(text.data(), text.size()) % 4;
    std::size_t cut = text.size();
    while (surplus > 0)
        if (!IsSkippedBlank(text[--cut]))
            --surplus;
    return cut;
}

// One pass over the file in pieces; decoded pieces go to write(), if given.
class TDecodePass {
public:
    // Reads the file from start, its position when handed over, as a plain read would.
    TDecodePass(TIdDecoder& decoder, int input, std::int64_t start)
        : m_decoder(decoder), m_input(input), m_start(start) {}

    // False when the file cannot be read. A codec error of the whole text is raised.
    template <typename Sink> bool Run(Sink write) {
        std::string piece, carry;
        std::exception_ptr firstError;
        for (std::int64_t offset = m_start;;) {
            piece = carry;
            piece.resize(carry.size() + kDecodeBlock);
            const std::int64_t got = ReadFully(m_input, piece.data() + carry.size(), kDecodeBlock, offset, true);
            if (got < 0)
                return false;
            offset += got;
            piece.resize(carry.size() + static_cast<std::size_t>(got));
            const bool last = got == 0;
            const std::size_t cut = last ? piece.size() : CutPoint(piece);
            carry.assign(piece, cut);
            piece.resize(cut);
            if (last) { // only the last piece can be uneven, and then the whole text is
                std::string decoded = m_decoder.DecodeText(std::move(piece));
                if (firstError)
                    std::rethrow_exception(firstError);
                return write(decoded);
            }
            if (firstError)
                continue; // the rest is only read, to learn whether the whole text is uneven
            try {
                std::string decoded = m_decoder.DecodeText(std::move(piece));
                if (!write(decoded))
                    return false;
                piece = std::move(decoded); // its buffer serves the next piece
            } catch (const EIdException&) {
                firstError = std::current_exception();
            }
        }
    }

private:
    TIdDecoder& m_decoder;
    int m_input;
    std::int64_t m_start;
};

} // namespace

bool WriteAll(int fd, const std::string& bytes) {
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

bool EncodeBase64InPieces(TIdEncoder& encoder, int input, const std::string& inputName, int output,
                          std::string& error) {
    std::string piece(kEncodePiece, '\0');
    for (;;) {
        piece.resize(kEncodePiece);
        const std::int64_t got = ReadFully(input, piece.data(), kEncodePiece, 0, false);
        if (got < 0) {
            error = Reason(inputName);
            return false;
        }
        piece.resize(static_cast<std::size_t>(got));
        if (!WriteAll(output, encoder.EncodeText(piece))) {
            error = Reason("standard output");
            return false;
        }
        if (piece.size() < kEncodePiece)
            return true;
    }
}

bool DecodeBase64InPieces(TIdDecoder& decoder, int input, const std::string& inputName, int output,
                          std::string& error) {
    const std::int64_t start = ::lseek(input, 0, SEEK_CUR);
    if (start < 0) {
        error = Reason(inputName);
        return false;
    }
    if (!TDecodePass(decoder, input, start).Run([](const std::string&) { return true; })) {
        error = Reason(inputName);
        return false;
    }
    bool written = true;
    const bool read = TDecodePass(decoder, input, start).Run([&](const std::string& bytes) {
        written = WriteAll(output, bytes);
        return written;
    });
    if (!read || !written)
        error = Reason(written ? inputName : std::string("standard output"));
    return read && written;
}
