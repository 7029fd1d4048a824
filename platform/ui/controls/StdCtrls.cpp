// SPDX-License-Identifier: MIT
#include "ui/controls/StdCtrls.h"

TLabel::TLabel(QWidget* parent, const QString& name) : QLabel(parent) {
    setObjectName(name);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    // Only the width follows the text; the height is kept.
    if (m_autoSize)
        resize(sizeHint().width(), height());
}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    // Turning AutoSize on resizes at once; turning it off keeps the current width.
    if (m_autoSize)
        resize(sizeHint().width(), height());
}

TButton::TButton(QWidget* parent, const QString& name) : QPushButton(parent) {
    setObjectName(name);
    setAutoDefault(false);
    // User clicks come through Qt's signal, so OnClick runs guarded there, while Click() fires it
    // directly.
    connect(this, &QPushButton::clicked, this, [this] { FireGuarded(OnClick, this); });
}

void TButton::Click() {
    if (isEnabled())
        FireDirect(OnClick, this);
}

TCheckBox::TCheckBox(QWidget* parent, const QString& name) : QCheckBox(parent) {
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, [this] {
        // Toggles caused by SetChecked are skipped here, because SetChecked runs OnClick itself,
        // directly.
        if (!m_settingByCode)
            FireGuarded(OnClick, this);
    });
}

void TCheckBox::SetChecked(bool checked) {
    // When the state does not change, OnClick does not run.
    if (checked == isChecked())
        return;
    m_settingByCode = true;
    setChecked(checked);
    m_settingByCode = false;
    FireDirect(OnClick, this);
}

TRadioButton::TRadioButton(QWidget* parent, const QString& name) : QRadioButton(parent) {
    setObjectName(name);
    // Exclusivity is ours: Qt's would refuse to uncheck the checked button of a group by code.
    setAutoExclusive(false);
}

bool TRadioButton::CheckExclusively() {
    if (isChecked())
        return false;
    // Siblings are only the direct TRadioButton children of the same parent; buttons nested deeper
    // belong to another group.
    for (auto* sibling : parentWidget()->findChildren<TRadioButton*>(Qt::FindDirectChildrenOnly))
        if (sibling != this)
            sibling->setChecked(false);
    setChecked(true);
    return true;
}

void TRadioButton::SetChecked(bool checked) {
    if (!checked) {
        // Unchecking leaves the siblings alone and runs nothing.
        setChecked(false);
        return;
    }
    if (CheckExclusively())
        FireDirect(OnClick, this);
}

void TRadioButton::nextCheckState() {
    // This replaces Qt's toggle on a click. A click on a checked button does nothing, because
    // CheckExclusively returns false.
    if (CheckExclusively())
        FireGuarded(OnClick, this);
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name) : QGroupBox(parent) {
    setObjectName(name);
}

TComboBox::TComboBox(QWidget* parent, const QString& name) : QComboBox(parent) {
    setObjectName(name);
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_settingByCode)
            FireGuarded(OnChange, this);
    });
}

void TComboBox::SetItemIndex(int index) {
    // The flag silences currentIndexChanged for an index set by code, while choices made by the
    // user still run OnChange.
    m_settingByCode = true;
    setCurrentIndex(index);
    m_settingByCode = false;
}
