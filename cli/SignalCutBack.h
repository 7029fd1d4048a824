// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

// While it lives, SIGINT, SIGTERM and SIGHUP first cut a file back to a length, then end the
// program as they would have without it, so that its exit status is the signal's. A signal that
// was ignored when it began stays ignored. One at a time.
class TSignalCutBack {
public:
    TSignalCutBack(int fd, off_t length);
    ~TSignalCutBack();
    TSignalCutBack(const TSignalCutBack&) = delete;
    TSignalCutBack& operator=(const TSignalCutBack&) = delete;
};
