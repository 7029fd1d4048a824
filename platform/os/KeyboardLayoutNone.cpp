// SPDX-License-Identifier: MIT
// Without X11 there is no layout to ask: the program reports United States English.
#include "os/KeyboardLayout.h"

namespace {

class FixedKeyboardLayout final : public KeyboardLayoutSource {
public:
    std::string ActiveLayoutName() override { return std::string(kUnitedStatesLayout); }
};

} // namespace

KeyboardLayoutSource& SystemKeyboardLayout() {
    static FixedKeyboardLayout layout;
    return layout;
}
