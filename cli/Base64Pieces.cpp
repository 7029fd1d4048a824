// SPDX-License-Identifier: MIT
#include "Base64Pieces.h"

#include "IdCoder3to4.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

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

// One pass over the input in pieces, each decoded piece handed to keep(). A regular file is read
// from start with pread, so that it can be passed over twice; anything else is read as it comes.
class TDecodePass {
public:
    TDecodePass(TIdDecoder& decoder, int input, std::int64_t start, bool positioned)
        : m_decoder(decoder), m_input(input), m_start(start), m_positioned(positioned) {}

    // False when the input cannot be read, or keep() says so. A codec error of the whole text is
    // raised, at the end, after the input has been read to its end.
    template <typename Keep> bool Run(Keep keep) {
        std::string piece, carry;
        std::exception_ptr firstError;
        for (std::int64_t offset = m_start;;) {
            piece = carry;
            piece.resize(carry.size() + kDecodeBlock);
            const std::int64_t got =
                ReadFully(m_input, piece.data() + carry.size(), kDecodeBlock, offset, m_positioned);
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
                return keep(decoded);
            }
            if (firstError)
                continue; // the rest is only read, to learn whether the whole text is uneven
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
    int m_input;
    std::int64_t m_start;
    bool m_positioned;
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
    struct stat info {};
    const std::int64_t start = ::fstat(input, &info) == 0 && S_ISREG(info.st_mode) ? ::lseek(input, 0, SEEK_CUR) : -1;
    bool written = true;
    const auto writeOut = [&](const std::string& bytes) { return written = WriteAll(output, bytes); };
    bool read = true;
    if (start >= 0) {
        // A file is read twice: first only to learn that it decodes, then to write.
        read = TDecodePass(decoder, input, start, true).Run([](const std::string&) { return true; }) &&
               TDecodePass(decoder, input, start, true).Run(writeOut);
    } else {
        // A pipe is read once; its pieces decode in place and wait, so memory stays the input's.
        std::vector<std::string> decoded;
        read = TDecodePass(decoder, input, 0, false).Run([&](std::string& bytes) {
            decoded.push_back(std::move(bytes));
            return true;
        });
        for (std::size_t i = 0; read && written && i < decoded.size(); ++i)
            writeOut(decoded[i]);
    }
    if (!read || !written)
        error = Reason(written ? inputName : std::string("standard output"));
    return read && written;
}
