// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

// The font that stands in on Linux for a Windows font of the given name and point size (at 96 dpi,
// so sizes are exact pixels whatever the screen reports): "MS Sans Serif" and "Tahoma" map to
// fonts that Debian ships with Cyrillic and similar widths; other names are used as they are.
QFont StandInFont(const QString& windowsName, int points, bool bold = false);
