// SPDX-License-Identifier: MIT
#pragma once

#include "codecs/streaming/SpillingBuffer.h"

#include <string>

// Appends a held result to a regular file opened for appending (O_APPEND, as `>> out` opens it),
// which other programs may be appending to as well: in as few writes as it takes, so that their
// lines fall between the result's parts as seldom as can be (one write for a result held in memory;
// past that, one for every 2047 MiB, which is as much as one write of Linux takes). When a write
// fails (a full disk), what was written is taken back if it still ends the file in one piece, so
// that the file is as it was; nothing that another program wrote after them is cut. Raises
// ESystemError naming name and the write's reason, and saying so when the written bytes could not
// be taken back.
void AppendOnce(int fd, const TSpillingBuffer& held, const std::string& name);
