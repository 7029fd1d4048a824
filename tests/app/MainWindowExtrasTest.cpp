// SPDX-License-Identifier: MIT
#include "os/KeyboardLayout.h"
#include "support/MainWindowFixture.h"
#include "ui/controls/SystemMenu.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

namespace {

// A layout the test chooses.
class ChosenKeyboardLayout final : public KeyboardLayoutSource {
public:
    // The identifier reported, changed by tests between timer ticks; reads counts the window's
    // queries, letting a test wait for ticks that change nothing.
    std::string name = "00000409";
    int reads = 0;
    std::string ActiveLayoutName() override {
        ++reads;
        return name;
    }
};

const MessagePrompt aboutMessage{
    QStringLiteral("Voduvi - программа для шифрования текста\r\nАвтор: команда Voduvi, 2026"),
    QStringLiteral("О программе Voduvi..."), MessageIcon::Information, MessageButtons::Ok};

} // namespace

// The main window's system menu and its keyboard-layout indicator.
class MainWindowExtrasTest : public QObject {
    Q_OBJECT

private slots:
    // The fake is installed before the fixture builds the window, and reset by assignment, which
    // keeps its address, so each test starts from 00000409 with reads at 0.
    void init() {
        SetKeyboardLayout(&m_layout);
        m_layout = ChosenKeyboardLayout{};
        m_windows = std::make_unique<MainWindowFixture>();
    }

    // The windows go before the global source is cleared, while the layout they query still
    // exists.
    void cleanup() {
        m_windows.reset();
        SetKeyboardLayout(nullptr);
    }

    void systemMenuHoldsTheStandardCommandsLeftAndTheAboutEntry() {
        // Commands() must return exactly this order; the size, maximize and restore commands must
        // be gone, which ItemOf shows by returning null.
        const std::vector<std::uint32_t> expected{SC_MOVE, SC_MINIMIZE, 0, SC_CLOSE, 0, 1124};
        QCOMPARE(Form1->SystemMenu->Commands(), expected);
        QCOMPARE(Form1->SystemMenu->ItemOf(1124)->text(), QStringLiteral("О программе Voduvi..."));
        for (std::uint32_t gone : {SC_SIZE, SC_MAXIMIZE, SC_RESTORE})
            QVERIFY(!Form1->SystemMenu->ItemOf(gone));
    }

    void windowOffersNoMaximize() {
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint) && flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    }

    // Alt+Space only reaches an active window; the menu is hidden afterwards so it does not stay
    // open.
    void altSpaceOpensTheSystemMenu() {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTest::keyClick(Form1, Qt::Key_Space, Qt::AltModifier);
        QTRY_VERIFY(Form1->SystemMenu->Menu()->isVisible());
        Form1->SystemMenu->Menu()->hide();
    }

    void aboutEntryShowsTheAboutMessage() {
        m_windows->prompts().ExpectMessage(aboutMessage);
        Form1->SystemMenu->ItemOf(1124)->trigger();
        QCOMPARE(m_windows->prompts().Pending(), 0);
    }

    // Only 1124 itself is the about command; the rest goes to the standard handling.
    void otherCommandsGoToTheStandardHandling() {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // 1124 | 0x10000 is 66660, equal to 1124 in its low 16 bits; it must not be taken for the
        // about command, while minimize and close still act on the window.
        TWMSysCommand neighbour{1124 | 0x10000, {}};
        Form1->WMSysCommand(neighbour); // no prompt: the fake fails on an unexpected one
        Form1->SystemMenu->ItemOf(SC_MINIMIZE)->trigger();
        QTRY_VERIFY(Form1->isMinimized());
        Form1->showNormal();
        Form1->SystemMenu->ItemOf(SC_CLOSE)->trigger();
        QTRY_VERIFY(!Form1->isVisible());
    }

    // Only 00000409 gives En; every other identifier, known or not, gives Ru.
    void captionShowsTheLayout_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("caption");
        QTest::newRow("United States English") << "00000409"
                                               << "Voduvi - En";
        QTest::newRow("Russian") << "00000419"
                                 << "Voduvi - Ru";
        QTest::newRow("British English") << "00000809"
                                         << "Voduvi - Ru";
        QTest::newRow("unknown") << "00000000"
                                 << "Voduvi - Ru";
    }

    void captionShowsTheLayout() {
        QFETCH(QString, layout);
        QFETCH(QString, caption);
        // Before the first tick the caption is the bare name; QTRY_COMPARE then waits through
        // ticks of the 1000 ms timer until it changes, while the application title stays Voduvi.
        QCOMPARE(Form1->Caption(), QStringLiteral("Voduvi"));
        QCOMPARE(Form1->Timer1->Interval(), 1000);
        m_layout.name = layout.toStdString();
        QTRY_COMPARE(Form1->Caption(), caption);
        QCOMPARE(m_windows->application().Title(), QStringLiteral("Voduvi"));
    }

    void captionIsRewrittenOnlyWhenTheLayoutChanges() {
        // After the first title change, two more reads with no change show that an unchanged
        // layout is not written again, and a new layout writes exactly once more.
        QSignalSpy titles(Form1, &QWidget::windowTitleChanged);
        QTRY_COMPARE(titles.count(), 1);
        const int reads = m_layout.reads;
        QTRY_VERIFY(m_layout.reads >= reads + 2);
        QCOMPARE(titles.count(), 1);
        m_layout.name = "00000419";
        QTRY_COMPARE(titles.count(), 2);
        QCOMPARE(Form1->Caption(), QStringLiteral("Voduvi - Ru"));
    }

    // Short codes map to identifiers; an unknown or empty code gives 00000000, which the caption
    // shows as Ru.
    void layoutIdentifiers() {
        QCOMPARE(LayoutIdentifier("us"), std::string("00000409"));
        QCOMPARE(LayoutIdentifier("ru"), std::string("00000419"));
        QCOMPARE(LayoutIdentifier("gb"), std::string("00000809"));
        QCOMPARE(LayoutIdentifier("de"), std::string("00000407"));
        QCOMPARE(LayoutIdentifier("xx"), std::string("00000000"));
        QCOMPARE(LayoutIdentifier(""), std::string("00000000"));
    }

private:
    // Declared before m_windows, so it outlives the windows even when the members are destroyed.
    ChosenKeyboardLayout m_layout;
    std::unique_ptr<MainWindowFixture> m_windows;
};

QTEST_MAIN(MainWindowExtrasTest)
#include "MainWindowExtrasTest.moc"
