// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// The kinds of link a LinkLabel opens.
enum class TTypeURL {
    tuMailTo, // URLPath is a mail address; "mailto:" is put before it
    tuURL,    // URLPath is opened unchanged
};

// A bold label that is a link: hand pointer, underlined and in ColorSelect while the mouse is over
// it, ColorClick while the left button is held on it, ColorNormal otherwise. Releasing the left
// button over it opens the link through ActiveLinkOpener(); releasing elsewhere opens nothing.
// From the keyboard: Tab reaches it, it then shows as under the mouse, and Enter or Space opens
// the link. The background is transparent, and the label sizes itself to its text.
class LinkLabel : public QLabel {
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    void setTypeURL(TTypeURL type) { m_type = type; }
    void setURLPath(const QString& path) { m_path = path; }
    void setColors(const QColor& normal, const QColor& select, const QColor& click);

    // What opening the label passes to the opener.
    QString link() const;
    // Opens the link, as a click does.
    void open() const;

    QColor colorNormal() const { return m_normal; }
    QColor colorSelect() const { return m_select; }
    QColor colorClick() const { return m_click; }

    // The desktop's hot-track colour, the usual hover colour of links (there is no such system colour
    // on Linux desktops, so this is its customary value).
    static QColor systemHotTrackColor();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showAs(const QColor& color, bool underlined);

    TTypeURL m_type = TTypeURL::tuURL;
    QString m_path;
    QColor m_normal = Qt::black;
    QColor m_select = Qt::black;
    QColor m_click = Qt::black;
    bool m_pressed = false;
};
