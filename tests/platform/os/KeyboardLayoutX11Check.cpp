// SPDX-License-Identifier: MIT
// Run in an X server whose layouts are "us,ru" (keyboard_layout_x11.sh): the system's layout name
// follows the active XKB group.
#include "os/KeyboardLayout.h"

#include <cstdio>
#include <string>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

bool Expect(unsigned group, const std::string& expected) {
    Display* display = XkbOpenDisplay(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!display) {
        std::fprintf(stderr, "FAIL: no X display\n");
        return false;
    }
    XkbLockGroup(display, XkbUseCoreKbd, group);
    XSync(display, False);
    XCloseDisplay(display);
    const std::string name = SystemKeyboardLayout().ActiveLayoutName();
    std::printf("group %u: %s\n", group, name.c_str());
    if (name == expected)
        return true;
    std::fprintf(stderr, "FAIL: group %u gives %s, expected %s\n", group, name.c_str(), expected.c_str());
    return false;
}

} // namespace

int main() {
    const bool ok = Expect(0, "00000409") && Expect(1, "00000419") && Expect(0, "00000409");
    return ok ? 0 : 1;
}
