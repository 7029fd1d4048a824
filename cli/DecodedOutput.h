// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// Where a decoded text goes while it is decoded piece by piece. A codec error must leave standard
// output as it was, and it may come with the last piece.
class TDecodedOutput {
public:
    // Writing as it goes where the bytes can be taken back or nobody reads them: a regular file
    // written at its end (cut back to its old size on a codec error), and /dev/null. Elsewhere (a
    // pipe, a terminal) the decoded text is held until the whole input has decoded; expectedBytes
    // (-1 when unknown) sets aside room for it.
    static std::unique_ptr<TDecodedOutput> For(int fd, std::int64_t expectedBytes);

    virtual ~TDecodedOutput() = default;
    // The next decoded piece. Raises ESystemError when it cannot be written.
    virtual void Keep(std::string_view bytes) = 0;
    // The whole input has decoded: everything is on standard output.
    virtual void Commit() = 0;
    // The input has a codec error: take back what Keep wrote.
    virtual void Discard() = 0;
};
