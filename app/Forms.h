// SPDX-License-Identifier: MIT
#pragma once

// The program-wide windows, created once by the program entry and alive until it ends; every
// window reaches the others by these names. The mode chooser (Form2), the about window (Form3)
// and the settings dialog (setting) are declared here beside Form1 when they are built.
class TForm1;

extern TForm1* Form1;
