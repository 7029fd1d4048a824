// SPDX-License-Identifier: MIT
#include "CaptionedFrame.h"

#include "CaptionStrip.h"

#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

CaptionedFrame::CaptionedFrame(QWidget* window, QSize clientSize)
    : QWidget(window), m_caption(new CaptionStrip(this)), m_client(new QWidget(this)) {
    // The flag removes the system's frame, title bar and buttons from the window.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);

    m_client->setObjectName(QStringLiteral("client"));
    m_client->setFixedSize(clientSize);
    auto* rows = new QVBoxLayout(this);
    // The one-pixel margin leaves room for the border drawn in paintEvent.
    rows->setContentsMargins(1, 1, 1, 1);
    rows->setSpacing(0);
    rows->addWidget(m_caption);
    rows->addWidget(m_client);

    auto* whole = new QVBoxLayout(window);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(this);
    // SetFixedSize holds the window at the layout's size: the client size plus the caption strip
    // plus two pixels.
    whole->setSizeConstraint(QLayout::SetFixedSize);
}

void CaptionedFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // Shrinking by one keeps a one-pixel outline on the widget's last row and column.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
