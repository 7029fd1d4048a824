// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// Places a secondary window centred over the main form, or centred on the screen while the main
// form is not shown yet (it will appear there, centred on the screen), kept on the screen.
void CentreOverMainForm(QWidget* window);
