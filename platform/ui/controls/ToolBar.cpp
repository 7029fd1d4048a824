// SPDX-License-Identifier: MIT
#include "ui/controls/ToolBar.h"

#include "ui/controls/ImageList.h"
#include "ui/controls/Menus.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace {

// Buttons sit this far in from the toolbar's top-left, clear of the two-pixel etched edges; a
// button given left 0 lands at (2, 2).
constexpr int kEdge = 2;
constexpr int kButtonHeight = 21;

// Widths in pixels; Button, and any value the switch does not list, fall through to 23.
int WidthOf(TToolButtonStyle style) {
    switch (style) {
    case TToolButtonStyle::Separator:
        return 8;
    case TToolButtonStyle::DropDown:
        return 36;
    case TToolButtonStyle::Button:
        break;
    }
    return 23;
}

// An etched line: a shadow line and a light line beside it.
void DrawEtched(QPainter& painter, const QPalette& palette, QPoint from, QPoint to, QPoint step) {
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(from, to);
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(from + step, to + step);
}

} // namespace

TToolBar::TToolBar(QWidget* parent, const QString& name) : QFrame(parent) {
    setObjectName(name);
}

void TToolBar::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    DrawEtched(painter, palette(), {0, 0}, {right, 0}, {0, 1});
    // The bottom edge puts the shadow on the next-to-last row and the light on the last, rows 27
    // and 28 for a height of 29. No right edge is drawn.
    DrawEtched(painter, palette(), {0, bottom - 1}, {right, bottom - 1}, {0, 1});
    DrawEtched(painter, palette(), {0, 0}, {0, bottom - 1}, {1, 0});
}

TToolButton::TToolButton(TToolBar* toolBar, const QString& name, TToolButtonStyle style, int left)
    : QToolButton(toolBar), m_toolBar(toolBar), m_style(style) {
    setObjectName(name);
    setAutoRaise(true);
    setFocusPolicy(style == TToolButtonStyle::Separator ? Qt::NoFocus : Qt::TabFocus);
    setIconSize({16, 16});
    // For a DropDown with left 23 this gives x 25, y 2, 36 wide and 21 high.
    setGeometry(kEdge + left, kEdge, WidthOf(style), kButtonHeight);
    if (style == TToolButtonStyle::Separator)
        setEnabled(false);
    if (style == TToolButtonStyle::DropDown)
        setPopupMode(QToolButton::MenuButtonPopup);
    connect(this, &QToolButton::clicked, this, [this] { FireGuarded(OnClick, this); });
}

void TToolButton::SetHint(const QString& hint) {
    setToolTip(hint);
    setAccessibleName(hint);
}

void TToolButton::SetImageIndex(int index) {
    QIcon icon;
    // Reads the toolbar's lists at call time, so they must be set before the index. Without Images
    // the icon starts empty.
    if (const TImageList* images = m_toolBar->Images())
        icon = images->Icon(index);
    // The disabled pixmap is added only when the index exists in DisabledImages.
    if (const TImageList* disabled = m_toolBar->DisabledImages(); disabled && index < disabled->Count())
        icon.addPixmap(disabled->Pixmap(index), QIcon::Disabled);
    setIcon(icon);
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu) {
    setMenu(menu ? menu->Menu() : nullptr);
}

void TToolButton::Click() {
    if (isEnabled())
        FireDirect(OnClick, this);
}

void TToolButton::keyPressEvent(QKeyEvent* event) {
    const bool opensMenu =
        event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && !(event->modifiers() & ~Qt::AltModifier));
    // Without a menu the key goes to QToolButton, which handles Space.
    if (menu() && opensMenu) {
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void TToolButton::paintEvent(QPaintEvent* event) {
    if (m_style != TToolButtonStyle::Separator) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The etch sits in the middle: a width of 8 gives the shadow at x 3 and the light at x 4.
    const int middle = width() / 2 - 1;
    DrawEtched(painter, palette(), {middle, 0}, {middle, height() - 1}, {1, 0});
}
