// SPDX-License-Identifier: MIT
// Every window as a person without a mouse, or with a screen reader, meets it: Tab reaches each
// control in turn and comes back round, each control that takes the focus has the name a screen
// reader speaks, and the platform's own controls have the roles they look like.
#include "app/dialogs/Unit2.h"
#include "app/dialogs/Unit3.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingLinkOpener.h"
#include "ui/parts/LinkLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The controls that Tab should stop at: shown, enabled, taking the focus by Tab, and not standing
// in for another (a text field's inner view is the stop, not the field around it).
QList<QWidget*> TabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisibleTo(window) &&
            widget->isEnabled() && !widget->focusProxy())
            stops << widget;
    return stops;
}

// The focus from the first stop, Tab after Tab, until it comes back to where it started.
QList<QWidget*> WalkWithTab(QWidget* first, qsizetype limit) {
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{QApplication::focusWidget()};
    while (visited.size() <= limit) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == visited.first())
            break;
        visited << QApplication::focusWidget();
    }
    return visited;
}

QString AccessibleName(QWidget* widget) {
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QStringList Names(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* widget : widgets)
        names << widget->objectName() + QLatin1Char('=') + AccessibleName(widget);
    names.sort();
    return names;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_windows = std::make_unique<MainWindowFixture>(); }
    void cleanup() { m_windows.reset(); }

    void mainWindow() {
        Form1->Coder->Action()->trigger();
        Form1->FieldONE->SetText("text"); // enables Process and the save buttons
        Form1->FieldTWO->SetText("result");
        QVERIFY(MainWindowFixture::ShowMainWindow());
        checkWindow(Form1, Form1->RadioButton1);
        // The fields by their label and by the name the toolbar gives the lower one.
        QCOMPARE(AccessibleName(Form1->FieldONE->focusProxy()),
                 QStringLiteral("Введите или откройте текст для шифрования..."));
        QCOMPARE(AccessibleName(Form1->FieldTWO->focusProxy()), QStringLiteral("Нижнее поле"));
        QCOMPARE(AccessibleName(Form1->ToolButton12), QStringLiteral("Режим работы"));
        QCOMPARE(AccessibleName(Form1->But), QStringLiteral("Шифровать"));
    }

    void modeChooser() {
        TForm2 chooser;
        chooser.Show();
        QTest::keyClick(chooser.Coder, Qt::Key_Space); // a chosen mode enables "Начать работу"
        checkWindow(&chooser, chooser.Coder);
    }

    void aboutWindow() {
        TForm3 about;
        about.Show();
        checkWindow(&about, about.closer);
        QCOMPARE(QApplication::focusWidget(), about.closer); // the links come after it
    }

    void settingsDialog() {
        setting->Show();
        checkWindow(setting, setting->ToolBarset);
    }

    // RB, the mode's flag that is never shown, is nowhere in what a screen reader is offered; the
    // controls beside it still are, each at its own index.
    void hiddenFlagIsNotOffered() {
        Form1->Coder->Action()->trigger();
        QVERIFY(MainWindowFixture::ShowMainWindow());
        QStringList offered;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                QVERIFY(child);
                QVERIFY2(child->object() != Form1->RB, "RB is offered");
                offered << child->text(QAccessible::Name);
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(Form1));
        QVERIFY(!offered.contains(QStringLiteral("RB")));
        QVERIFY(offered.contains(QStringLiteral("Шифровать")));
        QVERIFY(offered.contains(QStringLiteral("Нижнее поле")));

        QAccessibleInterface* client = QAccessible::queryAccessibleInterface(Form1->Client());
        QCOMPARE(client->childCount(),
                 static_cast<int>(Form1->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()) - 1);
        for (int i = 0; i < client->childCount(); ++i) {
            QCOMPARE(client->indexOfChild(client->child(i)), i);
            QCOMPARE(client->child(i)->parent(), client);
        }
    }

    void rolesAsTheyLook() {
        Form1->Coder->Action()->trigger();
        QVERIFY(MainWindowFixture::ShowMainWindow());
        const auto accessible = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget); };
        QCOMPARE(accessible(Form1)->role(), QAccessible::Window);
        QCOMPARE(accessible(Form1)->text(QAccessible::Name), Form1->windowTitle());
        QCOMPARE(accessible(Form1->FieldONE->focusProxy())->role(), QAccessible::EditableText);
        QCOMPARE(accessible(Form1->ToolButton5)->role(), QAccessible::Separator);
        QCOMPARE(accessible(Form1->ToolButton2)->role(), QAccessible::Button);

        QAccessibleInterface* method = accessible(Form1->RadioButton2);
        QCOMPARE(method->role(), QAccessible::RadioButton);
        QCOMPARE(method->text(QAccessible::Name), QStringLiteral("2 способ"));
        QVERIFY(method->state().checkable && !method->state().checked);
        method->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(MethodCode, 2);
        QVERIFY(method->state().checked && !accessible(Form1->RadioButton1)->state().checked);

        // The chooser is a dialog while it asks.
        TForm2 chooser;
        QAccessible::Role whileShown = QAccessible::NoRole;
        QTimer::singleShot(0, [&] {
            whileShown = accessible(&chooser)->role();
            QTest::mouseClick(chooser.Coder, Qt::LeftButton); // it ends only with a chosen mode
            QTest::mouseClick(chooser.Button1, Qt::LeftButton);
        });
        chooser.ShowModal();
        QCOMPARE(whileShown, QAccessible::Dialog);
        QCOMPARE(accessible(&chooser)->role(), QAccessible::Window);
    }

    void linksArePressableLinks() {
        RecordingLinkOpener opener;
        TForm3 about;
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(about.LabelURL1);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("Написать письмо автору"));
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opener.opened, QStringList{about.LabelURL1->link()});
    }

private:
    static void checkWindow(QWidget* window, QWidget* first) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        const QList<QWidget*> stops = TabStops(window);
        QVERIFY(stops.contains(first));
        const QList<QWidget*> visited = WalkWithTab(first, stops.size());
        QCOMPARE(Names(visited), Names(stops));
        for (QWidget* stop : stops)
            QVERIFY2(!AccessibleName(stop).isEmpty(), qPrintable(stop->objectName()));
    }

    std::unique_ptr<MainWindowFixture> m_windows;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
