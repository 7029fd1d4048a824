// SPDX-License-Identifier: MIT
#include "ui/parts/CaptionStrip.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWindow>

#include <algorithm>

namespace {

// Left and right padding of the text, used by both sizeHint and paintEvent so the hint fits the
// drawn text.
constexpr int textIndent = 6;
constexpr int minimumStripHeight = 20;

} // namespace

// The colours are taken from the palette once here. Later palette changes reach them only through
// setTextColors.
CaptionStrip::CaptionStrip(QWidget* parent)
    : QWidget(parent), m_font(font()), m_active(palette().color(QPalette::Active, QPalette::WindowText)),
      m_inactive(palette().color(QPalette::Disabled, QPalette::WindowText)) {
    m_font.setBold(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Title and activation belong to the window; repaint when either changes.
    if (QWidget* top = window(); top != this) {
        top->installEventFilter(this);
    }
}

void CaptionStrip::setText(const QString& text) {
    m_text = text;
    // The flag, not m_text, decides the override, so even an empty text hides the window's title.
    m_hasText = true;
    update();
}

QString CaptionStrip::text() const {
    return m_hasText ? m_text : window()->windowTitle();
}

void CaptionStrip::setTextFont(const QFont& font) {
    m_font = font;
    // The size hint depends on the font, so the layout is told to ask again.
    updateGeometry();
    update();
}

void CaptionStrip::setTextColors(const QColor& active, const QColor& inactive) {
    m_active = active;
    m_inactive = inactive;
    update();
}

QSize CaptionStrip::sizeHint() const {
    const QFontMetrics metrics(m_font);
    // For text 100 px wide in a font 16 px high this gives (112, max(20, 24)) = (112, 24).
    return {metrics.horizontalAdvance(text()) + 2 * textIndent, std::max(minimumStripHeight, metrics.height() + 8)};
}

bool CaptionStrip::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::ActivationChange) {
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void CaptionStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    QLinearGradient shade(0, 0, 0, height());
    // A slight vertical shade of the button face, 6% lighter at the top and 4% darker at the
    // bottom.
    shade.setColorAt(0, face.lighter(106));
    shade.setColorAt(1, face.darker(104));
    painter.fillRect(rect(), shade);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);

    painter.setFont(m_font);
    painter.setPen(isActiveWindow() ? m_active : m_inactive);
    // The bottom row is left to the line. Text too wide for the padded area is cut with an
    // ellipsis at the right.
    const QRect area = rect().adjusted(textIndent, 0, -textIndent, -1);
    const QString shown = QFontMetrics(m_font).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CaptionStrip::mousePressEvent(QMouseEvent* event) {
    event->accept(); // a press on the title bar never reaches the window below it
    if (event->button() != Qt::LeftButton || !m_movesWindow) {
        return;
    }
    // The window manager moves the window where it can (it snaps and keeps it on screen); where it
    // cannot, the strip moves the window with the mouse itself.
    QWindow* handle = window()->windowHandle();
    // startSystemMove returns false where the platform cannot move the window, and then the strip
    // drags it by its own mouse events.
    if (handle != nullptr && handle->startSystemMove()) {
        return;
    }
    m_dragging = true;
    // A press at (500, 300) on a window at (400, 250) gives an offset of (100, 50); a move to
    // (520, 310) then puts the window at (420, 260).
    m_grabOffset = event->globalPosition().toPoint() - window()->pos();
}

void CaptionStrip::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_dragging) {
        window()->move(event->globalPosition().toPoint() - m_grabOffset);
    }
}

void CaptionStrip::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only the left button's release ends a drag.
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
    }
}
