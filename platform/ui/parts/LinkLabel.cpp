// SPDX-License-Identifier: MIT
#include "ui/parts/LinkLabel.h"

#include "os/LinkOpener.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

// The label is bold, shows a hand pointer and is reachable by Tab. It is shown in the normal
// colour, which stays black until setColors.
LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(false);
    showAs(m_normal, false);
}

void LinkLabel::setColors(const QColor& normal, const QColor& select, const QColor& click) {
    m_normal = normal;
    m_select = select;
    m_click = click;
    // The normal look is shown at once, whatever the hover or focus state, until the next event
    // changes it.
    showAs(m_normal, false);
}

QString LinkLabel::link() const {
    // tuMailTo puts "mailto:" before the path; tuURL passes the path unchanged.
    return m_type == TTypeURL::tuMailTo ? QStringLiteral("mailto:") + m_path : m_path;
}

void LinkLabel::open() const {
    ActiveLinkOpener().Open(link());
}

QColor LinkLabel::systemHotTrackColor() {
    // A fixed colour, not read from the desktop.
    return QColor(0, 102, 204);
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    // Coming back in with the button still held shows the click colour again.
    showAs(m_pressed ? m_click : m_select, true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    // A focused label keeps the hover look after the mouse leaves.
    if (hasFocus())
        showAs(m_select, true);
    else
        showAs(m_normal, false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    // A press comes with the mouse over the label, so the underline it already has is kept.
    showAs(m_click, font().underline());
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool over = rect().contains(event->position().toPoint());
    // The mouse held the label while the button was down; released elsewhere, it has left it.
    showAs(m_normal, over);
    event->accept();
    // Only a release inside the label opens the link.
    if (over)
        open();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        event->accept();
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event) {
    showAs(m_select, true);
    QLabel::focusInEvent(event);
}

void LinkLabel::focusOutEvent(QFocusEvent* event) {
    // While the mouse is still over it, the label keeps the hover look it had.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        showAs(m_normal, false);
    QLabel::focusOutEvent(event);
}

void LinkLabel::hideEvent(QHideEvent* event) {
    // A window closed from the keyboard while the mouse was over the link gets no leave event; it
    // must show the link in its normal colour when it opens again.
    m_pressed = false;
    showAs(m_normal, false);
    QLabel::hideEvent(event);
}

// Sets WindowText in the label's own palette. The font is replaced only when its underline must
// change, so a change of colour alone leaves the font as it is.
void LinkLabel::showAs(const QColor& color, bool underlined) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
    QFont shown = font();
    if (shown.underline() != underlined) {
        shown.setUnderline(underlined);
        setFont(shown);
    }
}
