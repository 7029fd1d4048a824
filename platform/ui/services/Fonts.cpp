// SPDX-License-Identifier: MIT
#include "ui/services/Fonts.h"

#include <cmath>

namespace {

QString StandInFamily(const QString& windowsName) {
    // Liberation Sans has Arial's widths, close to the bitmap MS Sans Serif at 8 points;
    // DejaVu Sans Condensed is Tahoma's narrow humanist shape.
    if (windowsName == QLatin1String("MS Sans Serif"))
        return QStringLiteral("Liberation Sans");
    if (windowsName == QLatin1String("Tahoma"))
        return QStringLiteral("DejaVu Sans Condensed");
    return windowsName;
}

} // namespace

QFont StandInFont(const QString& windowsName, int points, bool bold) {
    QFont font(StandInFamily(windowsName));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
