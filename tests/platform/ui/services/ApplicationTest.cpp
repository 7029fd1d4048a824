// SPDX-License-Identifier: MIT
#include "ui/services/Application.h"
#include "ui/controls/Events.h"
#include "ui/controls/StdCtrls.h"
#include "ui/services/FileDialogs.h"

#include "core/Exception.h"
#include "ui/testing/FakePrompts.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

// Lets std::function<void()> be a column type in the data-driven test below.
Q_DECLARE_METATYPE(std::function<void()>)

// The default error report, the guard around every handler, and the prompts fake itself.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // The title every error box is expected to carry.
    void initTestCase() { m_application.SetTitle(QStringLiteral("Voduvi")); }

    void everyExceptionIsReported_data() {
        QTest::addColumn<std::function<void()>>("thrower");
        QTest::addColumn<QString>("report");
        // A full stop is added when the last character sorts above it, as letters and Cyrillic do;
        // "!" sorts below it, so none is added, and a message already ending in a full stop gets
        // no second one.
        QTest::newRow("Exception ending with a full stop")
            << std::function<void()>([] { throw Exception("Uneven size in DecodeToStream."); })
            << QStringLiteral("Uneven size in DecodeToStream.");
        QTest::newRow("letter gets a full stop") << std::function<void()>([] { throw Exception("Stream write error"); })
                                                 << QStringLiteral("Stream write error.");
        QTest::newRow("closing quote gets one too, it is above the full stop")
            << std::function<void()>([] { throw Exception("Cannot open file \"/x/y\". No such file"); })
            << QStringLiteral("Cannot open file \"/x/y\". No such file.");
        QTest::newRow("characters below the full stop get none")
            << std::function<void()>([] { throw std::runtime_error("what!"); }) << QStringLiteral("what!");
        QTest::newRow("Cyrillic gets a full stop")
            << std::function<void()>([] { throw std::runtime_error("Ошибка"); }) << QStringLiteral("Ошибка.");
        // An empty message is shown empty, with no full stop.
        QTest::newRow("empty message") << std::function<void()>([] { throw Exception(""); }) << QString();
        // Anything not derived from the exception types is shown as Unknown exception.
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; })
                                       << QStringLiteral("Unknown exception.");
    }
    void everyExceptionIsReported() {
        QFETCH(std::function<void()>, thrower);
        QFETCH(QString, report);
        // While it lives the fake stands in for real boxes; each expectation gives text, title,
        // icon and buttons.
        FakePrompts prompts;
        prompts.ExpectMessage({report, QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok});
        // RunGuarded catches what the thrower raises and shows it as the one expected error box.
        RunGuarded(thrower);
    }

    // A handler that Qt's event loop runs may throw; the loop goes on and the next click works.
    void aThrowingHandlerDoesNotStopTheEventLoop() {
        FakePrompts prompts;
        QWidget window;
        auto* button = new TButton(&window, QStringLiteral("But"));
        int clicks = 0;
        button->OnClick = [&](QObject*) {
            // Only the first click throws; a count of 2 proves the second click still reached the
            // handler.
            if (++clicks == 1)
                throw Exception("first");
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        prompts.ExpectMessage({QStringLiteral("first."), QStringLiteral("Voduvi"), MessageIcon::Error});
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
    }

    // A handler run by another handler's code passes its exception up: one report, and the outer
    // handler stops where it was.
    void nestedHandlerErrorsReachTheOuterHandler() {
        FakePrompts prompts;
        QWidget group;
        auto* radio = new TRadioButton(&group, QStringLiteral("RadioButton1"));
        radio->OnClick = [](QObject*) { throw Exception("inner"); };
        bool outerFinished = false;
        prompts.ExpectMessage({QStringLiteral("inner."), QStringLiteral("Voduvi"), MessageIcon::Error});
        RunGuarded([&] {
            // Checking the radio button runs its handler at once, whose exception passes up
            // through SetChecked: the line after it never runs, yet the button stays checked and
            // only one box is shown.
            radio->SetChecked(true);
            outerFinished = true;
        });
        QVERIFY(!outerFinished);
        QVERIFY(radio->Checked());
    }

    void fileDialogsRememberTheChosenName() {
        FakePrompts prompts;
        QObject owner;
        TSaveDialog dialog(&owner, QStringLiteral("SaveDialog2"));
        dialog.SetTitle(QStringLiteral("Сохранить зашифрованный текст"));
        dialog.SetFilter(QStringLiteral("Зашифрованные файлы (*.vuz)|*.vuz"));
        prompts.ExpectFileDialog(FileDialogKind::Save, QStringLiteral("/tmp/a.vuz"));
        // The first dialog returns a file, the second is cancelled.
        prompts.ExpectFileDialog(FileDialogKind::Save, std::nullopt);
        QVERIFY(dialog.Execute());
        QCOMPARE(dialog.FileName(), QStringLiteral("/tmp/a.vuz"));
        // A cancelled dialog returns false and keeps the name chosen before; the second dialog is
        // opened with that name and the title.
        QVERIFY(!dialog.Execute());
        QCOMPARE(dialog.FileName(), QStringLiteral("/tmp/a.vuz"));
        QCOMPARE(prompts.LastFileDialog()->fileName, QStringLiteral("/tmp/a.vuz"));
        QCOMPARE(prompts.LastFileDialog()->title, QStringLiteral("Сохранить зашифрованный текст"));
    }

    void fakeFailsOnUnexpectedWrongAndUnusedPrompts() {
        QStringList problems;
        {
            // Problems are collected here instead of failing the test.
            FakePrompts prompts([&](const QString& problem) { problems << problem; });
            // An unexpected box is answered Cancel and reported.
            QCOMPARE(m_application.MessageBox(QStringLiteral("a"), QStringLiteral("b"), MessageIcon::Warning),
                     MessageResult::Cancel);
            prompts.ExpectMessage({QStringLiteral("x"), QStringLiteral("y"), MessageIcon::Warning}, MessageResult::Yes);
            // A box whose text differs from the expectation still gets the expected answer, Yes,
            // and is reported.
            QCOMPARE(m_application.MessageBox(QStringLiteral("other"), QStringLiteral("y"), MessageIcon::Warning),
                     MessageResult::Yes);
            prompts.ExpectFileDialog(FileDialogKind::Open, QStringLiteral("/a"));
            // A save dialog while an open dialog is expected returns no file and leaves that
            // expectation pending.
            QCOMPARE(ActivePrompts().ChooseFile(nullptr, {FileDialogKind::Save, {}, {}, {}, {}}), std::nullopt);
            QCOMPARE(prompts.Pending(), 1);
        }
        // The fourth problem comes when the fake is destroyed with the open dialog never shown.
        QCOMPARE(problems.size(), 4);
        QVERIFY(problems[0].startsWith(QStringLiteral("unexpected message box \"a\"")));
        QVERIFY(problems[1].startsWith(QStringLiteral("shown message box \"other\"")));
        QVERIFY(problems[2].startsWith(QStringLiteral("unexpected save dialog")));
        QVERIFY(problems[3].startsWith(QStringLiteral("expected but never shown: open dialog")));
        // Once the fake is gone, ActivePrompts no longer returns it.
        QVERIFY(dynamic_cast<FakePrompts*>(&ActivePrompts()) == nullptr);
    }

private:
    TApplication m_application;
};

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
