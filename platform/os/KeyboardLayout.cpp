// SPDX-License-Identifier: MIT
#include "os/KeyboardLayout.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Not owned. The caller keeps the source alive while it is set.
KeyboardLayoutSource* chosenSource = nullptr;

// XKB layout names and the identifiers of the matching default keyboard layouts.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> kLayouts{{
    {"us", "00000409"}, {"ru", "00000419"}, {"gb", "00000809"}, {"ua", "00000422"}, {"by", "00000423"},
    {"kz", "0000043F"}, {"de", "00000407"}, {"fr", "0000040C"}, {"it", "00000410"}, {"es", "0000040A"},
    {"pt", "00000816"}, {"br", "00010416"}, {"pl", "00000415"}, {"cz", "00000405"}, {"sk", "0000041B"},
    {"hu", "0000040E"}, {"ro", "00000418"}, {"bg", "00000402"}, {"rs", "00000C1A"}, {"hr", "0000041A"},
    {"si", "00000424"}, {"nl", "00000413"}, {"be", "0000080C"}, {"ch", "00000807"}, {"at", "00000407"},
    {"se", "0000041D"}, {"no", "00000414"}, {"dk", "00000406"}, {"fi", "0000040B"}, {"ee", "00000425"},
    {"lv", "00000426"}, {"lt", "00010427"}, {"tr", "0000041F"}, {"gr", "00000408"}, {"il", "0000040D"},
    {"ca", "00001009"},
}};

} // namespace

KeyboardLayoutSource& ActiveKeyboardLayout() {
    // The choice is made on every call, so clearing the pointer takes effect at once.
    return chosenSource ? *chosenSource : SystemKeyboardLayout();
}

void SetKeyboardLayout(KeyboardLayoutSource* source) {
    chosenSource = source;
}

// The search is a linear, exact and case-sensitive match of the bare name. "us(intl)" finds
// nothing, so the X11 source cuts the variant off before calling. Several names may share one
// identifier.
std::string LayoutIdentifier(std::string_view xkbLayout) {
    const auto found = std::find_if(kLayouts.begin(), kLayouts.end(),
                                    [xkbLayout](const auto& entry) { return entry.first == xkbLayout; });
    return std::string(found != kLayouts.end() ? found->second : "00000000");
}
