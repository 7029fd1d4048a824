// SPDX-License-Identifier: MIT
#pragma once

// Base64's coders under the path they had before the methods moved to codecs/methods/: the
// benchmark that sets them beside other Base64 libraries lives outside the project and builds
// against this path. The project's own code includes codecs/methods/IdCoderMIME.h.
#include "codecs/methods/IdCoderMIME.h"
