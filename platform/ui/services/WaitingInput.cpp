// SPDX-License-Identifier: MIT
#include "ui/services/WaitingInput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

WaitingInput::WaitingInput(QWidget* window, std::function<void()> giveUp)
    : m_window(window), m_giveUp(std::move(giveUp)) {
    qApp->installEventFilter(this);
}

WaitingInput::~WaitingInput() {
    qApp->removeEventFilter(this);
}

bool WaitingInput::isOwn(QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return m_own && widget && (widget == m_own || m_own->isAncestorOf(widget));
}

bool WaitingInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        if (watched == m_window || (m_own && watched == m_own)) {
            m_giveUp();
            // The wait's own window closes when the wait ends, not before.
            if (watched == m_own) {
                event->ignore();
                return true;
            }
        }
        return false;
    case QEvent::ShortcutOverride:
        // Taken here, so that no shortcut of a menu sees the key.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_giveUp();
            return true;
        }
        // Space and Enter press the "Стоп" button when it has the focus.
        return !isOwn(watched);
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return !isOwn(watched);
    case QEvent::InputMethod:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
