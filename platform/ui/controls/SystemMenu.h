// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// The standard window commands.
inline constexpr std::uint32_t SC_SIZE = 61440;
inline constexpr std::uint32_t SC_MOVE = 61456;
inline constexpr std::uint32_t SC_MINIMIZE = 61472;
inline constexpr std::uint32_t SC_MAXIMIZE = 61488;
inline constexpr std::uint32_t SC_CLOSE = 61536;
inline constexpr std::uint32_t SC_RESTORE = 61728;

// A system command: the command's identifier, whole, and where the pointer was.
struct TWMSysCommand {
    std::uint32_t CmdType = 0;
    QPoint Pos;
};

// A window's system menu. The window manager owns the title bar and its menu, so this is our own
// popup, opened by Alt+Space over the window. It starts with the standard commands; the window may
// delete some and append its own. A chosen command goes to OnCommand.
class TSystemMenu : public QObject {
public:
    explicit TSystemMenu(QWidget* window);
    ~TSystemMenu() override;

    QMenu* Menu() const { return m_menu; }
    // Deletes the item with this command; nothing happens when there is none.
    void DeleteMenu(std::uint32_t command);
    void AppendSeparator();
    void AppendItem(std::uint32_t command, const QString& caption);
    // The commands in order, 0 for a separator.
    std::vector<std::uint32_t> Commands() const;
    QAction* ItemOf(std::uint32_t command) const;
    // Opens the menu at the top-left corner of the window's client area.
    void Popup();

    std::function<void(TWMSysCommand& message)> OnCommand;

private:
    QAction* Add(std::uint32_t command, const QString& caption);

    QWidget* m_window;
    QMenu* m_menu;
};

// What the system does with a command the window does not handle itself: move, size, minimize,
// maximize, restore and close; other commands are ignored.
void DefaultSysCommand(QWidget* window, const TWMSysCommand& message);
