// SPDX-License-Identifier: MIT
#pragma once

// The main window, created first by the program entry and alive until it ends; every window
// reaches it by this name. The mode chooser Form2, the about window Form3 and the settings dialog
// setting are declared beside their classes in dialogs/.
class TForm1;

extern TForm1* Form1;
