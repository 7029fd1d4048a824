// SPDX-License-Identifier: MIT
#pragma once

#include "core/Exception.h"

#include <string>
#include <string_view>

// A file that cannot be opened for reading: "Cannot open file "<path>". <reason>".
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file that cannot be created for saving: "Cannot create file "<path>". <reason>".
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Every line break as CR LF: a CR LF pair stays, a lone LF or a lone CR becomes CR LF. Bytes that
// have no lone line break come back as they are, without a copy (texts may be many megabytes).
std::string ToCrLfLineBreaks(std::string bytes);

// Every byte of the file, line breaks as CR LF. Paths are file-system bytes (UTF-8 on Linux); the
// same bytes appear in the messages. Raises EFOpenError when the file cannot be opened (a
// directory included), EReadError ("Stream read error") when reading stops short.
std::string LoadTextFile(const std::string& path);

// Writes text byte for byte, adding nothing, replacing any file of that name. The bytes go to a new
// file beside the target that replaces it only when complete and flushed, with the old file's
// permissions; so a failure leaves the old file as it was and no new file behind. A read-only
// target is refused like one that cannot be created. Raises EFCreateError when the file cannot be
// created or replaced, EWriteError ("Stream write error") when writing stops short.
void SaveTextFile(const std::string& path, std::string_view text);
