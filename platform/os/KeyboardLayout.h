// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The keyboard layout active for the program, named by its eight-hex-digit layout identifier
// ("00000409" is United States English). Behind an interface so that tests can choose the layout.
class KeyboardLayoutSource {
public:
    virtual ~KeyboardLayoutSource() = default;
    virtual std::string ActiveLayoutName() = 0;
};

// The system's source, one implementation per platform (chosen in CMake).
KeyboardLayoutSource& SystemKeyboardLayout();

// The program's source: the system's, unless a test has put its own in place.
KeyboardLayoutSource& ActiveKeyboardLayout();
void SetKeyboardLayout(KeyboardLayoutSource* source); // nullptr restores the system's

// The identifier of an XKB layout name ("us", "ru", "gb" ...). A layout the table does not know
// gets "00000000", which is no layout's identifier and certainly not United States English.
std::string LayoutIdentifier(std::string_view xkbLayout);

inline constexpr std::string_view kUnitedStatesLayout = "00000409";
