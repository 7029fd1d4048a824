// SPDX-License-Identifier: MIT
#pragma once

#include <istream>
#include <string>
#include <string_view>

// The XKB layout that a keyboard group's description names ("English (US)" is "us", "Russian
// (phonetic)" is "ru"), looked up in an XKB rules list such as evdev.lst: its "! layout" lines read
// "  us   English (US)", its "! variant" lines "  phonetic   ru: Russian (phonetic)". Empty when the
// list has no such description.
std::string LayoutOfGroupDescription(std::istream& rulesList, std::string_view description);
