// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

// The title bar of a frameless window, drawn by the program itself so that its text, font and
// colours, and whether it moves the window, are the same on every desktop. It has no system menu
// and no buttons. By default it shows the window's title in a bold font in the window-text colour.
class CaptionStrip : public QWidget {
public:
    explicit CaptionStrip(QWidget* parent = nullptr);

    // Shows `text` instead of the window's title.
    void setText(const QString& text);
    // The shown text: the one set, else the window's title.
    QString text() const;

    void setTextFont(const QFont& font);
    QFont textFont() const { return m_font; }

    // Colours of the text while the window is active and while it is not.
    void setTextColors(const QColor& active, const QColor& inactive);
    QColor activeTextColor() const { return m_active; }
    QColor inactiveTextColor() const { return m_inactive; }

    // Whether a press and drag on the strip moves the window (it does by default).
    void setMovesWindow(bool moves) { m_movesWindow = moves; }
    bool movesWindow() const { return m_movesWindow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_text;
    bool m_hasText = false;
    QFont m_font;
    QColor m_active;
    QColor m_inactive;
    bool m_movesWindow = true;
    bool m_dragging = false;
    QPoint m_grabOffset;
};
