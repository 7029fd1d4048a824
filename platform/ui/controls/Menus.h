// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Events.h"

#include <QKeySequence>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class TImageList;
class TMenu;

// One menu command, a separator (caption "-") or a submenu holding further items.
class TMenuItem : public QObject {
public:
    TMenuItem(TMenu* menu, const QString& name, const QString& caption);

    TMenu* Menu() const { return m_menu; }
    QAction* Action() const { return m_action; }
    // The submenu, created when the first item is added.
    QMenu* Submenu() const { return m_submenu; }

    TMenuItem* Add(const QString& name, const QString& caption);
    TMenuItem* AddSeparator(const QString& name) { return Add(name, QStringLiteral("-")); }
    const std::vector<TMenuItem*>& Items() const { return m_items; }

    const QString& Caption() const { return m_caption; }
    bool Enabled() const { return m_enabled; }
    bool Checked() const { return m_checked; }
    const QKeySequence& ShortCut() const { return m_shortCut; }
    bool IsSeparator() const { return m_caption == QLatin1String("-"); }

    // A caption or enabled state different from the present one makes the menu report a change.
    void SetCaption(const QString& caption);
    void SetEnabled(bool enabled);
    void SetChecked(bool checked);
    // Shown beside the caption; which key reaches which menu is the form's business.
    void SetShortCut(const QKeySequence& shortCut);
    void SetImageIndex(int index);
    void SetDefault(bool isDefault);

    // Runs OnClick when the item is enabled, as a click by the user would.
    void Click();

    TNotifyEvent OnClick;

private:
    void UpdateText();
    void Triggered();

    TMenu* m_menu;
    QAction* m_action;
    QMenu* m_submenu = nullptr;
    std::vector<TMenuItem*> m_items;
    QString m_caption;
    QKeySequence m_shortCut;
    bool m_enabled = true;
    bool m_checked = false;
};

// Runs when a menu reports a change: source is the item that changed, or nullptr when the menu
// reports as a whole (rebuild, opening).
using TMenuChangeEvent = std::function<void(QObject* sender, TMenuItem* source, bool rebuild)>;

// Items, images and the change report shared by the main menu and the popup menus.
class TMenu : public QObject {
public:
    TMenu(QObject* owner, const QString& name);

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images) { m_images = images; }

    TMenuChangeEvent OnChange;

    virtual const std::vector<TMenuItem*>& Items() const = 0;
    // Offers a key combination to the menu. When one of its items (in submenus too) has it as its
    // shortcut, the menu first reports a change, so the enabled states are fresh, and then the item
    // runs if it is enabled; what either throws goes to the default error report. The key is used
    // up in every case (disabled, failed or run) and the function returns true.
    bool DispatchShortCut(const QKeySequence& key) noexcept;

    // Called by an item after its caption or enabled state changed.
    virtual void ItemChanged(TMenuItem* item) = 0;
    // Called (from Qt's event loop) when a submenu is about to show.
    virtual void SubmenuOpening() {}

protected:
    // The report before a shortcut is matched: as when the menu opens.
    virtual void ReportBeforeShortCut() = 0;
    void ReportChange(TMenuItem* source, bool rebuild);

private:
    TImageList* m_images = nullptr;
};

// The menu bar of a form. It reports a change when one of its items gets another caption or
// enabled state, and when one of its submenus is about to show.
class TMainMenu final : public TMenu {
public:
    TMainMenu(QObject* owner, const QString& name);
    ~TMainMenu() override;

    QMenuBar* MenuBar() const { return m_menuBar; }
    TMenuItem* Add(const QString& name, const QString& caption);
    const std::vector<TMenuItem*>& Items() const override { return m_items; }

    // The report of the window's creation, once all items exist.
    void Loaded() { ReportChange(nullptr, false); }

    void ItemChanged(TMenuItem* item) override { ReportChange(item, false); }
    void SubmenuOpening() override;

protected:
    void ReportBeforeShortCut() override { ReportChange(nullptr, true); }

private:
    QPointer<QMenuBar> m_menuBar;
    std::vector<TMenuItem*> m_items;
};

// A context menu. It reports a change once when its window is created (Loaded) and each time it
// is about to show, however it was opened; changes of its items report nothing.
class TPopupMenu final : public TMenu {
public:
    TPopupMenu(QObject* owner, const QString& name);
    ~TPopupMenu() override;

    QMenu* Menu() const { return m_menu; }
    TMenuItem* Add(const QString& name, const QString& caption);
    TMenuItem* AddSeparator(const QString& name) { return Add(name, QStringLiteral("-")); }
    const std::vector<TMenuItem*>& Items() const override { return m_items; }

    void Loaded() { ReportChange(nullptr, false); }
    // Opens the menu at a global screen position and returns when it has closed.
    void Popup(const QPoint& globalPosition);

    void ItemChanged(TMenuItem*) override {}

protected:
    void ReportBeforeShortCut() override { ReportChange(nullptr, false); }

private:
    QMenu* m_menu;
    std::vector<TMenuItem*> m_items;
};
