// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Tells Qt how assistive technologies (a screen reader, through AT-SPI) should see the platform's
// own controls where Qt's general answer would mislead: the text fields as editable text, forms as
// windows or, while modal, dialogs, radio buttons that keep their own group as radio buttons, link
// labels as links, toolbar separators as separators, and drop-down lists named by their labels.
// The application object installs it when it is made; a program or test that shows controls
// without one calls it itself. Once is enough.
void InstallAccessibility();

// Leaves control out of what assistive technologies are offered: for a control that the program
// keeps hidden for good, as a flag of its own, which is no control for the user. Its parent is
// offered without it. Call before the window is first shown (an interface Qt made for the parent
// earlier would still list it).
void KeepFromAssistiveTechnologies(QWidget* control);
