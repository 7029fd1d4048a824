// SPDX-License-Identifier: MIT
// The name the real file dialogs give back for what the user typed.
#include "ui/services/QtPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class QtPromptsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the dialog kind as a plain int and is turned back into FileDialogKind in the
    // test, then the name the user typed, then the name the dialog should give back.
    void typedNameGetsTheDefaultExtension_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("given");
        const int open = static_cast<int>(FileDialogKind::Open);
        const int save = static_cast<int>(FileDialogKind::Save);
        // "README" and "notes.md" exist in the folder; "letter" does not.
        QTest::newRow("open: an existing name without a dot is opened as it is") << open << "README"
                                                                                 << "README";
        // Only an open dialog looks at the folder: a dotless name that exists there stays as it
        // is, while "letter" does not exist and so becomes "letter.txt".
        QTest::newRow("open: a name that is not there gets .txt") << open << "letter"
                                                                  << "letter.txt";
        QTest::newRow("open: a name with an extension stays") << open << "notes.md"
                                                              << "notes.md";
        // A save dialog adds the extension to a dotless name even when that name exists, so
        // "README" becomes "README.txt".
        QTest::newRow("save: a name without a dot gets .txt, existing or not") << save << "README"
                                                                               << "README.txt";
        // Any extension counts, not only known ones: ".vuz" is kept and no ".txt" is added after
        // it.
        QTest::newRow("save: a name with an extension stays") << save << "letter.vuz"
                                                              << "letter.vuz";
    }
    void typedNameGetsTheDefaultExtension() {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, given);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Opening each file WriteOnly creates it empty in the temporary folder, and it is closed
        // when the QFile goes out of scope; the folder and its files go when dir does.
        for (const QString& name : {QStringLiteral("README"), QStringLiteral("notes.md")}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        FileDialogRequest request;
        request.kind = static_cast<FileDialogKind>(kind);
        // The default extension is given as a pattern, "*.txt", yet the rows expect only ".txt" to
        // be added, as in "letter" to "letter.txt".
        request.defaultExt = QStringLiteral("*.txt");
        // Both sides are full paths in the temporary folder, so the folder part must come back
        // unchanged as well.
        QCOMPARE(WithDefaultExtension(dir.filePath(typed), request), dir.filePath(given));
    }
};

QTEST_MAIN(QtPromptsTest)
#include "QtPromptsTest.moc"
