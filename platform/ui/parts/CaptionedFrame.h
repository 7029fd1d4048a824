// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class CaptionStrip;
class TForm;

// Gives a form what a dialog frame gives, drawn by the program itself: a thin border and a caption
// strip along the top, above the form's client area. The form becomes frameless, so the window
// manager adds no title-bar buttons and no system menu. Owned by the form.
class CaptionedFrame : public QObject {
public:
    explicit CaptionedFrame(TForm* form);

    CaptionStrip* caption() const { return m_caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm* m_form;
    CaptionStrip* m_caption;
};
