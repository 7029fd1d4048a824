// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Events.h"

#include <QFrame>
#include <QToolButton>

class TImageList;
class TPopupMenu;

enum class TToolButtonStyle { Button, Separator, DropDown };

// A flat toolbar along the top of a form, etched edges left, top and bottom. Its buttons sit at
// the pixel positions given to AddButton; images come from Images, and from DisabledImages for
// buttons that are disabled.
class TToolBar : public QFrame {
public:
    TToolBar(QWidget* parent, const QString& name);

    void SetImages(TImageList* images) { m_images = images; }
    void SetDisabledImages(TImageList* images) { m_disabledImages = images; }
    TImageList* Images() const { return m_images; }
    TImageList* DisabledImages() const { return m_disabledImages; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TImageList* m_images = nullptr;
    TImageList* m_disabledImages = nullptr;
};

// A toolbar button: a plain button, a separator, or a drop-down button whose arrow opens its menu
// (the drop-down button has no command of its own). The hint is its tooltip and, as the button
// shows only an image, its accessible name.
//
// Buttons take the focus by Tab only, so that a click leaves it in the field being worked on;
// Space runs a focused button, and Down, Alt+Down or F4 open a drop-down button's menu, as they
// open a split button's on other desktops.
class TToolButton : public QToolButton {
public:
    // left is in pixels from the toolbar's inner edge; the width follows the style.
    TToolButton(TToolBar* toolBar, const QString& name, TToolButtonStyle style, int left);

    bool IsSeparator() const { return m_style == TToolButtonStyle::Separator; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint);
    void SetImageIndex(int index);
    void SetDropdownMenu(TPopupMenu* menu);
    // Runs OnClick when the button is enabled, as a click by the user would.
    void Click();

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TToolBar* m_toolBar;
    TToolButtonStyle m_style;
};
