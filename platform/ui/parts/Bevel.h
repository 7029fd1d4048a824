// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

// A lowered separator line drawn along the bottom edge of its rectangle: a shadow line above a
// highlight line, as dialog frames separate their parts.
class TBevel : public QWidget {
public:
    TBevel(QWidget* parent, const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
};
