// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QWidget>

class CaptionStrip;

// Makes a window frameless and gives it what a dialog frame gives: a thin border, a caption strip
// along the top and, below it, a client area of a fixed size that holds the window's controls at
// their designed positions. The window gets a fixed size and no title-bar buttons or system menu.
class CaptionedFrame : public QWidget {
public:
    CaptionedFrame(QWidget* window, QSize clientSize);

    CaptionStrip* caption() const { return m_caption; }
    QWidget* client() const { return m_client; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CaptionStrip* m_caption;
    QWidget* m_client;
};
