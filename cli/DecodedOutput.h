// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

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
