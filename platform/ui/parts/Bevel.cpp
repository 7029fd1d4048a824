// SPDX-License-Identifier: MIT
#include "ui/parts/Bevel.h"

#include <QPainter>
#include <QPalette>

TBevel::TBevel(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
}

void TBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The shadow goes on the next-to-last row and the highlight on the last, so both show only at
    // a height of 2 or more. A height of 10 draws rows 8 and 9.
    const int bottom = height() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, bottom, width() - 1, bottom);
}
