// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// A codec error after which the output could not be given back what it held: both are reported,
// the codec's error first, as it would be alone. what() says what stays in the output.
class ECodecErrorLeftOutput : public std::runtime_error {
public:
    ECodecErrorLeftOutput(std::exception_ptr codecError, const std::string& whatStays)
        : std::runtime_error(whatStays), m_codecError(std::move(codecError)) {}
    const std::exception_ptr& CodecError() const { return m_codecError; }

private:
    std::exception_ptr m_codecError;
};

// Where a decoded text goes while it is decoded piece by piece. A codec error must leave standard
// output as it was, and it may come with the last piece.
class TDecodedOutput {
public:
    // Writing as it goes where the bytes can be taken back or nobody reads them: a regular file
    // written at its end and not open for appending (cut back to its old size on a codec error, and
    // on SIGINT, SIGTERM and SIGHUP before they end the program), and /dev/null. Elsewhere (a file
    // open for appending, which other programs may append to as well, a pipe, a terminal) the
    // decoded text is held until the whole input has decoded: in memory up to heldInMemory bytes,
    // the rest in an unlinked temporary file; a file open for appending then takes it in as few
    // writes as can be (AppendOnce).
    static std::unique_ptr<TDecodedOutput> For(int fd, std::size_t heldInMemory);

    virtual ~TDecodedOutput() = default;
    // The next decoded piece. Raises ESystemError when it cannot be written or held.
    virtual void Keep(std::string_view bytes) = 0;
    // The whole input has decoded: everything is on standard output.
    virtual void Commit() = 0;
    // The input has a codec error: take back what Keep wrote. Raises ESystemError saying what stays
    // when that cannot be done.
    virtual void Discard() = 0;
};
