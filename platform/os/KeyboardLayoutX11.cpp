// SPDX-License-Identifier: MIT
// The layout of the active XKB group, read from the server's keymap.
#include "os/KeyboardLayout.h"
#include "os/XkbRulesList.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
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

// The layout of a group by its description ("Russian"). Xwayland's keymap comes from the Wayland
// compositor as text without component names, so its symbols name is "(unnamed)" and names no
// layout; its groups keep their descriptions, which the XKB rules list names.
std::string GroupLayoutByDescription(Display* display, unsigned group) {
    std::string description;
    XkbDescPtr keymap = XkbAllocKeyboard();
    if (!keymap)
        return {};
    keymap->dpy = display;
    if (XkbGetNames(display, XkbGroupNamesMask, keymap) == Success && keymap->names &&
        keymap->names->groups[group] != None) {
        if (char* name = XGetAtomName(display, keymap->names->groups[group])) {
            description = name;
            XFree(name);
        }
    }
    XkbFreeKeyboard(keymap, 0, True);
    if (description.empty())
        return {};
    // The list is read once per description met: the caption asks every second.
    static std::string lastDescription, lastLayout;
    if (description != lastDescription) {
        std::ifstream rulesList("/usr/share/X11/xkb/rules/evdev.lst");
        lastLayout = LayoutOfGroupDescription(rulesList, description);
        lastDescription = description;
    }
    return lastLayout;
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
        std::string layout = state.group < layouts.size() ? layouts[state.group] : std::string();
        if (layout.empty() && state.group < XkbNumKbdGroups)
            layout = GroupLayoutByDescription(m_display.get(), state.group);
        return layout.empty() ? std::string(kUnitedStatesLayout) : LayoutIdentifier(layout);
    }

private:
    std::unique_ptr<Display, DisplayCloser> m_display;
};

} // namespace

KeyboardLayoutSource& SystemKeyboardLayout() {
    static X11KeyboardLayout layout;
    return layout;
}
