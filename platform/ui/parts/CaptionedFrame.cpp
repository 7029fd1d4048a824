// SPDX-License-Identifier: MIT
#include "ui/parts/CaptionedFrame.h"

#include "ui/controls/Form.h"
#include "ui/parts/CaptionStrip.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPalette>

#include <stdexcept>

// The form is made frameless first. Its layout must be a QBoxLayout, else std::logic_error is
// thrown and no strip is made.
CaptionedFrame::CaptionedFrame(TForm* form) : QObject(form), m_form(form), m_caption(nullptr) {
    form->SetBorderStyle(TFormBorderStyle::None);
    auto* rows = qobject_cast<QBoxLayout*>(form->layout());
    if (rows == nullptr) {
        throw std::logic_error("CaptionedFrame: the form has no box layout to put its caption strip into");
    }
    m_caption = new CaptionStrip(form);
    m_caption->setObjectName(QStringLiteral("caption"));
    // Index 0 puts the strip above the rows already in the layout.
    rows->insertWidget(0, m_caption);
    rows->setContentsMargins(1, 1, 1, 1); // room for the border
    form->installEventFilter(this);
}

bool CaptionedFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_form && event->type() == QEvent::Paint) {
        // The form itself paints nothing but its background, so the border can be drawn here.
        QPainter painter(m_form);
        painter.setPen(m_form->palette().color(QPalette::Dark));
        // The -1 keeps the one-pixel outline on the outermost pixels: on a 300x200 form that is
        // columns 0 and 299 and rows 0 and 199.
        painter.drawRect(m_form->rect().adjusted(0, 0, -1, -1));
    }
    return QObject::eventFilter(watched, event);
}
