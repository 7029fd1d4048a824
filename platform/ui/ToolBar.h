// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Events.h"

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
// (the drop-down button has no command of its own). The hint is its tooltip.
class TToolButton : public QToolButton {
public:
    // left is in pixels from the toolbar's inner edge; the width follows the style.
    TToolButton(TToolBar* toolBar, const QString& name, TToolButtonStyle style, int left);

    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    void SetImageIndex(int index);
    void SetDropdownMenu(TPopupMenu* menu);
    // Runs OnClick when the button is enabled, as a click by the user would.
    void Click();

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TToolBar* m_toolBar;
    TToolButtonStyle m_style;
};
