// SPDX-License-Identifier: MIT
// xkb_lock_group GROUP: locks the keyboard group (0 is the first layout) of the X server in
// DISPLAY, as the desktop's layout switch key does. xdotool cannot: in Xvfb its key presses
// (ISO_Next_Group, or Shift+Alt with the option grp:alt_shift_toggle) leave the group as it was.
#include <cstdio>
#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xkb_lock_group GROUP\n");
        return 2;
    }
    Display* display = XkbOpenDisplay(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!display) {
        std::fprintf(stderr, "xkb_lock_group: no X display with XKB\n");
        return 1;
    }
    const bool locked = XkbLockGroup(display, XkbUseCoreKbd, std::strtoul(argv[1], nullptr, 10));
    XSync(display, False);
    XCloseDisplay(display);
    return locked ? 0 : 1;
}
