// SPDX-License-Identifier: MIT
// The layout of the active XKB group, read from the server's keymap.
#include "os/KeyboardLayout.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// Parts of the keymap's symbols name that are no layout of their own ("pc+us+ru:2+inet(evdev)").
bool IsLayoutPart(const std::string& name) {
    static const std::set<std::string, std::less<>> notLayouts{
        "pc",       "inet",   "group",     "compose",  "ctrl",  "level3", "level5",   "lv3",       "lv5",
        "capslock", "altwin", "terminate", "keypad",   "kpdl",  "nbsp",   "eurosign", "srvr_ctrl", "shift",
        "evdev",    "base",   "aliases",   "complete", "japan", "korean", "mac",      "sun_vndr",  "custom"};
    return !name.empty() && !notLayouts.contains(name);
}

// The layouts of the keymap by group, read from its symbols name: each layout part may carry its
// variant in parentheses and its group after a colon; the first one without a group is group 1.
std::vector<std::string> KeymapLayouts(Display* display) {
    std::vector<std::string> layouts;
    XkbDescPtr keymap = XkbAllocKeyboard();
    if (!keymap)
        return layouts;
    keymap->dpy = display;
    if (XkbGetNames(display, XkbSymbolsNameMask, keymap) == Success && keymap->names && keymap->names->symbols) {
        if (char* symbols = XGetAtomName(display, keymap->names->symbols)) {
            std::string parts = symbols;
            XFree(symbols);
            std::size_t start = 0;
            while (start <= parts.size()) {
                const std::size_t end = std::min(parts.find('+', start), parts.size());
                const std::string part = parts.substr(start, end - start);
                start = end + 1;
                const std::string name = part.substr(0, part.find_first_of("(:"));
                if (!IsLayoutPart(name))
                    continue;
                const std::size_t colon = part.find(':');
                const std::size_t group =
                    colon == std::string::npos ? 1 : std::strtoul(part.c_str() + colon + 1, nullptr, 10);
                if (group < 1 || group > XkbNumKbdGroups)
                    continue;
                if (layouts.size() < group)
                    layouts.resize(group);
                if (layouts[group - 1].empty())
                    layouts[group - 1] = name;
            }
        }
    }
    XkbFreeKeyboard(keymap, 0, True);
    return layouts;
}

class X11KeyboardLayout final : public KeyboardLayoutSource {
public:
    X11KeyboardLayout() : m_display(XkbOpenDisplay(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) {}

    std::string ActiveLayoutName() override {
        if (!m_display)
            return std::string(kUnitedStatesLayout);
        XkbStateRec state{};
        if (XkbGetState(m_display.get(), XkbUseCoreKbd, &state) != Success)
            return std::string(kUnitedStatesLayout);
        const std::vector<std::string> layouts = KeymapLayouts(m_display.get());
        if (state.group >= layouts.size())
            return std::string(kUnitedStatesLayout);
        return LayoutIdentifier(layouts[state.group]);
    }

private:
    std::unique_ptr<Display, DisplayCloser> m_display;
};

} // namespace

KeyboardLayoutSource& SystemKeyboardLayout() {
    static X11KeyboardLayout layout;
    return layout;
}
