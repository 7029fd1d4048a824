// SPDX-License-Identifier: MIT
#include "Forms.h"

TForm1* Form1 = nullptr;
