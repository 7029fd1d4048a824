// SPDX-License-Identifier: MIT
#include "ui/controls/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

// The change reports of the main menu and of popup menus.
class MenusTest : public QObject {
    Q_OBJECT

    struct Report {
        // The item a report concerns, or null when the report is about the whole menu, as the
        // report from opening a submenu is.
        TMenuItem* source;
        // True in the report that opening a submenu gives; each report from an item's own change
        // carries false.
        bool rebuild;
        // Defaulted equality lets QCOMPARE compare whole vectors of reports, element by element
        // and in order.
        bool operator==(const Report&) const = default;
    };

private slots:
    void init() {
        // Every test starts from a fresh owner and a main menu holding one item, N1, whose submenu
        // holds one item, N3.
        m_owner = std::make_unique<QObject>();
        m_main = new TMainMenu(m_owner.get(), QStringLiteral("MainMenu1"));
        m_file = m_main->Add(QStringLiteral("N1"), QStringLiteral("Файл"));
        m_save = m_file->Add(QStringLiteral("N3"), QStringLiteral("Сохранить"));
        // The handler is attached only after the items exist and the list is cleared, so a test
        // sees only the reports its own calls cause.
        m_reports.clear();
        m_main->OnChange = [this](QObject*, TMenuItem* source, bool rebuild) {
            m_reports.push_back({source, rebuild});
        };
    }
    void cleanup() { m_owner.reset(); }

    void aDifferentCaptionOrEnabledStateReportsAChange() {
        m_save->SetCaption(QStringLiteral("Другое"));
        m_save->SetEnabled(false);
        // Each setter that really changes a value reports once, naming the item with rebuild
        // false, so two changes give two equal reports.
        QCOMPARE(m_reports, (std::vector<Report>{{m_save, false}, {m_save, false}}));
        QCOMPARE(m_save->Action()->text(), QStringLiteral("Другое"));
        QVERIFY(!m_save->Action()->isEnabled());
    }

    void anEqualCaptionOrEnabledStateReportsNothing() {
        m_save->SetCaption(QStringLiteral("Сохранить"));
        m_save->SetEnabled(true);
        m_save->SetChecked(true);
        m_save->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
        // None of these four calls adds a report: caption and enabled state get their current
        // values again.
        QVERIFY(m_reports.empty());
    }

    // A handler that changes items is run again and then finds nothing left to change.
    void aHandlerThatChangesItemsSettles() {
        int runs = 0;
        // Loaded runs the handler once; that run disables Save, a real change, so the handler runs
        // a second time; there Save is already disabled, nothing changes, and the count stops at
        // 2.
        m_main->OnChange = [&](QObject*, TMenuItem*, bool) {
            ++runs;
            m_save->SetEnabled(false);
        };
        m_main->Loaded();
        QCOMPARE(runs, 2);
    }

    void openingASubmenuReportsARebuild() {
        // exec blocks in its own event loop; the zero-delay timer fires inside that loop and
        // closes the submenu so exec returns.
        QTimer::singleShot(0, m_file->Submenu(), [this] { m_file->Submenu()->close(); });
        m_file->Submenu()->exec(QPoint(10, 10));
        // Opening reports once for the whole menu: no source and rebuild true.
        QCOMPARE(m_reports, (std::vector<Report>{{nullptr, true}}));
    }

    void popupReportsWhenLoadedAndWhenOpeningButNotForItemChanges() {
        auto* popup = new TPopupMenu(m_owner.get(), QStringLiteral("forRich1"));
        TMenuItem* undo = popup->Add(QStringLiteral("N9"), QStringLiteral("Отменить"));
        int reports = 0;
        popup->OnChange = [&](QObject*, TMenuItem*, bool) { ++reports; };
        popup->Loaded();
        // Loaded reports once on a popup too.
        QCOMPARE(reports, 1);
        undo->SetEnabled(false);
        undo->SetCaption(QStringLiteral("x"));
        // Unlike the main menu, changing a popup item reports nothing, so the count is still 1.
        QCOMPARE(reports, 1);
        QTimer::singleShot(0, popup->Menu(), [popup] { popup->Menu()->close(); });
        // Popup blocks like exec above, so the same zero-delay timer closes the menu; opening
        // gives the second report.
        popup->Popup(QPoint(10, 10));
        QCOMPARE(reports, 2);
    }

    void clickRunsOnlyEnabledItems() {
        int clicks = 0;
        m_save->OnClick = [&](QObject*) { ++clicks; };
        // Click runs the handler while the item is enabled; once it is disabled, neither Click nor
        // triggering its QAction reaches the handler, so the count stays 1.
        m_save->Click();
        m_save->SetEnabled(false);
        m_save->Click();
        m_save->Action()->trigger();
        QCOMPARE(clicks, 1);
    }

    // The check mark is the program's: choosing a checked item leaves it as the handler set it.
    void choosingAnItemDoesNotToggleItsCheckMark() {
        m_save->SetChecked(true);
        m_save->OnClick = [](QObject*) {};
        // If triggering the action flipped the check mark, both checks below would see false.
        m_save->Action()->trigger();
        QVERIFY(m_save->Checked());
        QVERIFY(m_save->Action()->isChecked());
    }

    void shortcutIsShownButNotRegisteredWithQt() {
        m_save->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_S));
        // The shortcut appears in the text after a tab, in Qt's Ctrl+S form.
        QCOMPARE(m_save->Action()->text(), QStringLiteral("Сохранить\tCtrl+S"));
        // The action's own shortcut stays empty, so Qt itself does not act on the keystroke.
        QVERIFY(m_save->Action()->shortcut().isEmpty());
    }

    void separatorsAreSeparators() {
        TMenuItem* separator = m_file->AddSeparator(QStringLiteral("N4"));
        QVERIFY(separator->IsSeparator());
        QVERIFY(separator->Action()->isSeparator());
        // Items counts the separator alongside Save, giving 2.
        QCOMPARE(m_file->Items().size(), 2u);
    }

private:
    std::unique_ptr<QObject> m_owner;
    TMainMenu* m_main = nullptr;
    TMenuItem* m_file = nullptr;
    TMenuItem* m_save = nullptr;
    // Reports collected by the handler set in init, in the order they arrived.
    std::vector<Report> m_reports;
};

QTEST_MAIN(MenusTest)
#include "MenusTest.moc"
