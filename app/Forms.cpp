// SPDX-License-Identifier: MIT
#include "app/Forms.h"

TForm1* Form1 = nullptr;
