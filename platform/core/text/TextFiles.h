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
