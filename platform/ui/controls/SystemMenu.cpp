// SPDX-License-Identifier: MIT
#include "ui/controls/SystemMenu.h"

#include "ui/controls/Events.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

namespace {

// This dynamic property on each action holds its command; separators get 0.
constexpr const char* kCommandProperty = "voduviSysCommand";

} // namespace

TSystemMenu::TSystemMenu(QWidget* window) : QObject(window), m_window(window), m_menu(new QMenu(window)) {
    setObjectName(QStringLiteral("SystemMenu"));
    m_menu->setObjectName(QStringLiteral("SystemMenuPopup"));
    // The standard commands are added in menu order; the window can later remove any of them with
    // DeleteMenu.
    Add(SC_RESTORE, QStringLiteral("&Восстановить"));
    Add(SC_MOVE, QStringLiteral("&Переместить"));
    Add(SC_SIZE, QStringLiteral("&Размер"));
    Add(SC_MINIMIZE, QStringLiteral("&Свернуть"));
    Add(SC_MAXIMIZE, QStringLiteral("Р&азвернуть"));
    AppendSeparator();
    // Alt+F4 belongs to the window manager; the item only shows it.
    Add(SC_CLOSE, QStringLiteral("&Закрыть\tAlt+F4"));

    // Alt+Space is caught anywhere in the window, not only in the focused widget, and opens the
    // popup.
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { Popup(); });
}

TSystemMenu::~TSystemMenu() = default;

QAction* TSystemMenu::Add(std::uint32_t command, const QString& caption) {
    QAction* action = m_menu->addAction(caption);
    // The command is stored on the action, so Commands and ItemOf find it by reading this
    // property.
    action->setProperty(kCommandProperty, command);
    connect(action, &QAction::triggered, this, [this, command] {
        // The pointer position is taken when the item is chosen, not when the menu opened.
        TWMSysCommand message{command, QCursor::pos()};
        // With no handler assigned, choosing the item does nothing; a throwing handler is caught
        // by RunGuarded instead of crossing Qt's signal.
        RunGuarded([this, &message] {
            if (OnCommand)
                OnCommand(message);
        });
    });
    return action;
}

void TSystemMenu::DeleteMenu(std::uint32_t command) {
    if (QAction* action = ItemOf(command)) {
        m_menu->removeAction(action);
        // removeAction only detaches the action; delete frees it, and it was created with the menu
        // as its parent.
        delete action;
    }
}

void TSystemMenu::AppendSeparator() {
    // Separators carry 0, so Commands lists them as 0.
    m_menu->addSeparator()->setProperty(kCommandProperty, 0U);
}

void TSystemMenu::AppendItem(std::uint32_t command, const QString& caption) {
    Add(command, caption);
}

std::vector<std::uint32_t> TSystemMenu::Commands() const {
    std::vector<std::uint32_t> commands;
    // An action without the property, such as one added through Menu() directly, also reads as 0.
    for (const QAction* action : m_menu->actions())
        commands.push_back(action->property(kCommandProperty).toUInt());
    return commands;
}

QAction* TSystemMenu::ItemOf(std::uint32_t command) const {
    for (QAction* action : m_menu->actions())
        if (!action->isSeparator() && action->property(kCommandProperty).toUInt() == command)
            return action;
    return nullptr;
}

void TSystemMenu::Popup() {
    // This is the window's point (0,0) in global coordinates, and popup returns at once instead of
    // waiting for the menu to close.
    m_menu->popup(m_window->mapToGlobal(QPoint(0, 0)));
}

void DefaultSysCommand(QWidget* window, const TWMSysCommand& message) {
    // The native handle can be null, for example before the window is shown, so move and size
    // check it while the other commands act through QWidget.
    QWindow* handle = window->windowHandle();
    switch (message.CmdType) {
    case SC_MOVE:
        if (handle)
            handle->startSystemMove();
        break;
    case SC_SIZE:
        if (handle)
            handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
        break;
    case SC_MINIMIZE:
        window->showMinimized();
        break;
    case SC_MAXIMIZE:
        window->showMaximized();
        break;
    case SC_RESTORE:
        window->showNormal();
        break;
    case SC_CLOSE:
        window->close();
        break;
    default:
        // Any other command, including ones the window appended itself, is ignored.
        break;
    }
}
