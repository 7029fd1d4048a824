// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The standard controls. Each takes its parent and its name (the objectName); place it with
// setGeometry(left, top, width, height) in pixels of its parent's client area.

// A label; with AutoSize it is as wide as its text.
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const QString& name);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    void SetAutoSize(bool autoSize);

private:
    bool m_autoSize = false;
};

class TButton : public QPushButton {
public:
    TButton(QWidget* parent, const QString& name);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Runs OnClick when the button is enabled, as a click by the user would.
    void Click();

    TNotifyEvent OnClick;
};

// A check box: OnClick runs whenever its state changes, by the user or by SetChecked.
class TCheckBox : public QCheckBox {
public:
    TCheckBox(QWidget* parent, const QString& name);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    TNotifyEvent OnClick;

private:
    bool m_settingByCode = false;
};

// A radio button whose radio group is its parent. OnClick runs when the button becomes checked,
// by the user or by SetChecked(true); unchecking runs nothing, and checking one button unchecks
// its siblings without running theirs. A click on a checked button changes nothing.
class TRadioButton : public QRadioButton {
public:
    TRadioButton(QWidget* parent, const QString& name);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);

    TNotifyEvent OnClick;

protected:
    void nextCheckState() override;

private:
    // Checks this button and unchecks its siblings; true when it was not checked before.
    bool CheckExclusively();
};

// A framed group with a caption; the radio buttons inside it form one radio group.
class TGroupBox : public QGroupBox {
public:
    TGroupBox(QWidget* parent, const QString& name);

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};

// A drop-down list to choose one of its items from (no typing in it). OnChange runs when the user
// chooses another item, with the mouse or the arrow keys; SetItemIndex runs nothing.
class TComboBox : public QComboBox {
public:
    TComboBox(QWidget* parent, const QString& name);

    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);

    TNotifyEvent OnChange;

private:
    bool m_settingByCode = false;
};
