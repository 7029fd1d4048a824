// SPDX-License-Identifier: MIT
#include "ui/controls/Menus.h"

#include "ui/controls/ImageList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TMenuItem::TMenuItem(TMenu* menu, const QString& name, const QString& caption)
    : QObject(menu), m_menu(menu), m_action(new QAction(this)), m_caption(caption) {
    setObjectName(name);
    m_action->setObjectName(name);
    m_action->setSeparator(IsSeparator());
    UpdateText();
    connect(m_action, &QAction::triggered, this, &TMenuItem::Triggered);
}

TMenuItem* TMenuItem::Add(const QString& name, const QString& caption) {
    if (!m_submenu) {
        m_submenu = new QMenu(m_caption);
        m_submenu->setObjectName(objectName() + QStringLiteral("Menu"));
        m_action->setMenu(m_submenu);
        connect(this, &QObject::destroyed, m_submenu, &QObject::deleteLater);
        connect(m_submenu, &QMenu::aboutToShow, m_menu, &TMenu::SubmenuOpening);
    }
    auto* item = new TMenuItem(m_menu, name, caption);
    m_items.push_back(item);
    m_submenu->addAction(item->Action());
    return item;
}

void TMenuItem::SetCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    UpdateText();
    m_menu->ItemChanged(this);
}

void TMenuItem::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_action->setEnabled(enabled);
    m_menu->ItemChanged(this);
}

void TMenuItem::SetChecked(bool checked) {
    m_checked = checked;
    m_action->setCheckable(checked);
    m_action->setChecked(checked);
}

void TMenuItem::SetShortCut(const QKeySequence& shortCut) {
    m_shortCut = shortCut;
    UpdateText();
}

void TMenuItem::SetImageIndex(int index) {
    const TImageList* images = m_menu->Images();
    m_action->setIcon(images && index >= 0 ? images->Icon(index) : QIcon());
}

void TMenuItem::SetDefault(bool isDefault) {
    QFont font = m_action->font();
    font.setBold(isDefault);
    m_action->setFont(font);
}

void TMenuItem::Click() {
    if (m_enabled)
        FireDirect(OnClick, this);
}

void TMenuItem::UpdateText() {
    // The shortcut only appears after the tab: registering it with Qt would let Qt's own shortcut
    // map take keys that the form routes to its menus itself.
    QString text = m_caption;
    if (!m_shortCut.isEmpty())
        text += QLatin1Char('\t') + m_shortCut.toString(QKeySequence::NativeText);
    m_action->setText(text);
}

void TMenuItem::Triggered() {
    // A checkable action toggles itself when triggered; the check mark is the program's to set.
    m_action->setChecked(m_checked);
    FireGuarded(OnClick, this);
}

TMenu::TMenu(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
}

namespace {

TMenuItem* FindShortCut(const std::vector<TMenuItem*>& items, const QKeySequence& key) {
    for (TMenuItem* item : items) {
        if (!item->ShortCut().isEmpty() && item->ShortCut() == key)
            return item;
        if (TMenuItem* inner = FindShortCut(item->Items(), key))
            return inner;
    }
    return nullptr;
}

} // namespace

bool TMenu::DispatchShortCut(const QKeySequence& key) noexcept {
    TMenuItem* item = FindShortCut(Items(), key);
    if (!item)
        return false;
    // What the report or the item throws is shown here, once, and the key is still used up: were
    // it handed on, each control it passes on its way up the window would run the item again.
    RunGuarded([&] {
        ReportBeforeShortCut();
        item->Click();
    });
    return true;
}

void TMenu::ReportChange(TMenuItem* source, bool rebuild) {
    if (OnChange)
        OnChange(this, source, rebuild);
}

TMainMenu::TMainMenu(QObject* owner, const QString& name) : TMenu(owner, name), m_menuBar(new QMenuBar) {
    m_menuBar->setObjectName(name);
}

TMainMenu::~TMainMenu() {
    // The form's layout may hold the bar; it goes with the menu unless the form already took it down.
    if (m_menuBar && !m_menuBar->parent())
        delete m_menuBar;
}

void TMainMenu::SubmenuOpening() {
    RunGuarded([this] { ReportChange(nullptr, true); });
}

TMenuItem* TMainMenu::Add(const QString& name, const QString& caption) {
    auto* item = new TMenuItem(this, name, caption);
    m_items.push_back(item);
    m_menuBar->addAction(item->Action());
    return item;
}

TPopupMenu::TPopupMenu(QObject* owner, const QString& name) : TMenu(owner, name), m_menu(new QMenu) {
    m_menu->setObjectName(name);
    connect(m_menu, &QMenu::aboutToShow, this, [this] { RunGuarded([this] { ReportChange(nullptr, false); }); });
}

TPopupMenu::~TPopupMenu() {
    delete m_menu;
}

TMenuItem* TPopupMenu::Add(const QString& name, const QString& caption) {
    auto* item = new TMenuItem(this, name, caption);
    m_items.push_back(item);
    m_menu->addAction(item->Action());
    return item;
}

void TPopupMenu::Popup(const QPoint& globalPosition) {
    m_menu->exec(globalPosition);
}
