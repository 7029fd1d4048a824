// SPDX-License-Identifier: MIT
#include "ui/services/Placement.h"

#include "ui/controls/Form.h"
#include "ui/services/Application.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void CentreOverMainForm(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen != nullptr ? screen->availableGeometry() : QRect();
    const TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    // The main form counts only when it is another window and is shown; otherwise the window is
    // centred on the available desktop.
    const bool overMain = main != nullptr && main != window && main->isVisible();
    const QRect area = overMain ? main->frameGeometry() : desktop;

    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(area.center());
    if (desktop.isValid()) {
        // Clamping keeps the frame on the desktop; QRect's right is left + width - 1, hence the +
        // 1. On a desktop from 0 to 1919, a 400-wide frame gets a left edge between 0 and 1520.
        // std::max keeps a frame wider than the desktop at its left edge.
        placed.moveLeft(
            std::clamp(placed.left(), desktop.left(), std::max(desktop.left(), desktop.right() - placed.width() + 1)));
        placed.moveTop(
            std::clamp(placed.top(), desktop.top(), std::max(desktop.top(), desktop.bottom() - placed.height() + 1)));
    }
    window->move(placed.topLeft());
}
