// SPDX-License-Identifier: MIT
#include "os/XkbRulesList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The sections of a rules list as xkb-data writes them, shortened.
constexpr const char* kRulesList = "! model\n"
                                   "  pc105           Generic 105-key PC\n"
                                   "\n"
                                   "! layout\n"
                                   "  us              English (US)\n"
                                   "  ru              Russian\n"
                                   "  gb              English (UK)\n"
                                   "\n"
                                   "! variant\n"
                                   "  phonetic        ru: Russian (phonetic)\n"
                                   "  rus             us: Russian (US, phonetic)\n"
                                   "\n"
                                   "! option\n"
                                   "  grp             Switching to another layout\n";

// LayoutOfGroupDescription looks for a line whose whole description equals the text and returns
// the layout it belongs to, or "" when there is none.
TEST(XkbRulesList, GroupDescriptionsNameTheirLayouts) {
    const struct {
        const char* description;
        const char* layout;
    } cases[] = {
        {"English (US)", "us"},
        {"Russian", "ru"},
        {"English (UK)", "gb"},
        {"Russian (phonetic)", "ru"},        // a variant: the layout its line names
        {"Russian (US, phonetic)", "us"},    // a variant belongs to the layout it is written for
        {"Generic 105-key PC", ""},          // a model, no layout
        {"Switching to another layout", ""}, // an option
        {"Russ", ""},                        // descriptions match whole
        {"", ""},
    };
    for (const auto& c : cases) {
        // A fresh stream for each case, because a lookup reads the stream forward.
        std::istringstream list(kRulesList);
        EXPECT_EQ(LayoutOfGroupDescription(list, c.description), c.layout) << c.description;
    }
}

TEST(XkbRulesList, TheInstalledListNamesTheCommonLayouts) {
    // The installed rules list is used where it exists; the test is skipped on machines without
    // it.
    std::ifstream list("/usr/share/X11/xkb/rules/evdev.lst");
    if (!list)
        GTEST_SKIP() << "no XKB rules list on this machine";
    EXPECT_EQ(LayoutOfGroupDescription(list, "Russian"), "ru");
    // The first lookup may leave the stream with its end or failure flags set, so clear() resets
    // them and seekg(0) rewinds before the second lookup.
    list.clear();
    list.seekg(0);
    EXPECT_EQ(LayoutOfGroupDescription(list, "English (US)"), "us");
}

} // namespace
