// SPDX-License-Identifier: MIT
// The texts that Qt supplies in the main window's real file dialogs: Russian with Qt's translations,
// whatever the user's locale; Qt's English when the translation files are missing.
#include "app/Forms.h"
#include "app/MainWindow.h"

#include "ui/services/Application.h"
#include "ui/services/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>

namespace {

// What a file dialog showed.
struct FileDialogTexts {
    bool shown = false;
    QString title;
    QString accept;
    QString cancel;
    QString fileNameLabel;
};

// Reads the texts of the next modal dialog as soon as it is up, then cancels it. Nothing is checked
// here: a failed check would leave the dialog's event loop running.
void ReadAndCancelNextDialog(FileDialogTexts& texts) {
    QTimer::singleShot(0, [&texts] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* fileDialog = qobject_cast<QFileDialog*>(dialog)) {
            texts.shown = true;
            texts.title = fileDialog->windowTitle();
            if (const auto* label = fileDialog->findChild<QLabel*>(QStringLiteral("fileNameLabel")))
                texts.fileNameLabel = label->text();
            if (const auto* box = fileDialog->findChild<QDialogButtonBox*>()) {
                for (QAbstractButton* button : box->buttons()) {
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        texts.accept = button->text();
                    else if (box->buttonRole(button) == QDialogButtonBox::RejectRole)
                        texts.cancel = button->text();
                }
            }
        }
        dialog->reject();
    });
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_application.SetTitle(QStringLiteral("Voduvi")); }

    void init() {
        // The user's locale is English: the dialogs are to speak Russian all the same.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_form = std::make_unique<TForm1>();
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // Text in the upper field and a processed result in the lower one enable both saves.
        m_form->FieldONE->SetText("abc");
        QTest::mouseClick(m_form->But, Qt::LeftButton);
        QVERIFY(m_form->RB->Checked());
    }
    void cleanup() { m_form.reset(); }

    void fileDialogTexts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("translations");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("accept");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("fileNameLabel");
        // The open dialog has no title of its own in the starting mode: Qt's shows.
        QTest::newRow("Ctrl+O, open") << int(Qt::Key_O) << true << "Открыть"
                                      << "Открыть"
                                      << "Отмена"
                                      << "&Имя файла:";
        QTest::newRow("Ctrl+I, save the upper field") << int(Qt::Key_I) << true << "Сохранить исходный текст"
                                                      << "Сохранить"
                                                      << "Отмена"
                                                      << "&Имя файла:";
        QTest::newRow("Ctrl+S, save the lower field") << int(Qt::Key_S) << true << "Сохранить зашифрованный текст"
                                                      << "Сохранить"
                                                      << "Отмена"
                                                      << "&Имя файла:";
        QTest::newRow("translations missing: open in Qt's English") << int(Qt::Key_O) << false << "Open"
                                                                    << "&Open"
                                                                    << "Cancel"
                                                                    << "File &name:";
        QTest::newRow("translations missing: our titles stay")
            << int(Qt::Key_S) << false << "Сохранить зашифрованный текст"
            << "&Save"
            << "Cancel"
            << "File &name:";
    }
    void fileDialogTexts() {
        QFETCH(int, key);
        QFETCH(bool, translations);
        std::unique_ptr<QTranslator> translator;
        if (translations) {
            translator.reset(InstallRussianQtTexts());
            QVERIFY2(translator, "Qt's Russian translations (qtbase_ru.qm) are not installed");
        } else {
            const QTemporaryDir empty;
            QCOMPARE(InstallRussianQtTexts(empty.path()), nullptr);
            QCOMPARE(QLocale().language(), QLocale::English);
        }
        FileDialogTexts shown;
        ReadAndCancelNextDialog(shown);
        QTest::keyClick(m_form->FieldONE, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(shown.shown);
        QTEST(shown.title, "title");
        QTEST(shown.accept, "accept");
        QTEST(shown.cancel, "cancel");
        QTEST(shown.fileNameLabel, "fileNameLabel");
    }

    // The file list names the types of files in the default locale's language.
    void fileTypesAreNamedInRussian() {
        const std::unique_ptr<QTranslator> translator(InstallRussianQtTexts());
        QVERIFY2(translator, "Qt's Russian translations (qtbase_ru.qm) are not installed");
        QCOMPARE(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment(),
                 QStringLiteral("Текстовый документ"));
    }

private:
    TApplication m_application;
    std::unique_ptr<TForm1> m_form;
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
