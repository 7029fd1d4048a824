// SPDX-License-Identifier: MIT
#pragma once

// The three-to-four kernels under their former name, which the side-by-side benchmark kept beside
// the project (../shared/peers/peerbench.cpp, run by bench/peerbench.sh) still includes.
#include "codecs/kernels/ThreeToFourKernels.h"

namespace Base64Kernels = ThreeToFourKernels;
