// SPDX-License-Identifier: MIT
// The main window's files, edit commands, shortcuts and command states, over real temporary files.
#include "support/MainWindowFixture.h"

#include "codecs/methods/IdCoderMIME.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::string_literals;

// Lets byte strings and the dialog kind be data columns read back by QFETCH.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(FileDialogKind)

namespace {

// A file that cannot be opened reads as "<missing>", so its absence shows up in the comparison's
// message.
std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Creates or truncates the file and writes every byte; QVERIFY and QCOMPARE here return only from
// this helper, so a failed write is recorded as a test failure while the caller runs on.
void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

// The shape of every error box: the given text, the title Voduvi, an error icon and an OK button.
MessagePrompt ErrorReport(const QString& text) {
    return {text, QStringLiteral("Voduvi"), MessageIcon::Error, MessageButtons::Ok};
}

// The warning shown when the lower field is saved while RB is unchecked, as
// lowerFieldNeedsOutputReady shows.
const MessagePrompt kSaveWarning{QStringLiteral("Сначала зашифруй текст, a потом сохраняй..."),
                                 QStringLiteral("Предупреждение"), MessageIcon::Warning, MessageButtons::Ok};

// Whether permission bits stop this process (they do not stop root).
bool PermissionsApply(const QString& dir) {
    // Makes a file, clears all its permission bits and tries to read it; the probe is removed
    // afterwards so the directory listings in the tests stay as they expect.
    const QString probe = dir + QStringLiteral("/probe");
    WriteBytes(probe, "x");
    QFile::setPermissions(probe, QFileDevice::Permissions{});
    QFile file(probe);
    const bool stopped = !file.open(QIODevice::ReadOnly);
    QFile::remove(probe);
    return stopped;
}

} // namespace

class MainWindowFilesTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh fixture, temporary folder and shown window for each test; FieldONE's handler is
    // wrapped so every change is counted before the original runs, keeping the window's own
    // behaviour.
    void init() {
        m_windows = std::make_unique<MainWindowFixture>();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(MainWindowFixture::ShowMainWindow());
        m_upperChanges = 0;
        auto original = Form1->FieldONE->OnChange;
        Form1->FieldONE->OnChange = [this, original](QObject* sender) {
            ++m_upperChanges;
            original(sender);
        };
    }
    // Windows first, then the folder, which removes its files.
    void cleanup() {
        m_windows.reset();
        m_dir.reset();
    }

    // loaded is what the field holds after saving and reopening: every lone CR and lone LF becomes
    // CR LF, and LF CR counts as two breaks, so "a\rb\nc\r\n\n\rd\r" returns as a, b, c, empty,
    // empty, d, each ended by CR LF.
    void saveThenLoad_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<std::string>("loaded");
        QTest::newRow("empty field gives 0 bytes") << ""s
                                                   << ""s;
        QTest::newRow("CR LF stays") << "one\r\ntwo\r\n"s
                                     << "one\r\ntwo\r\n"s;
        QTest::newRow("lone CR and LF come back as CR LF") << "a\rb\nc\r\n\n\rd\r"s
                                                           << "a\r\nb\r\nc\r\n\r\n\r\nd\r\n"s;
        QTest::newRow("every byte, NUL included") <<
            [] {
                std::string all;
                for (int b = 0; b < 256; ++b)
                    all += static_cast<char>(b);
                return all;
            }() <<
            [] {
                std::string all;
                for (int b = 0; b < 256; ++b)
                    all += b == '\r' || b == '\n' ? "\r\n"s : std::string(1, static_cast<char>(b));
                return all;
            }();
    }
    void saveThenLoad() {
        QFETCH(std::string, text);
        QFETCH(std::string, loaded);
        TForm1& f = *Form1;
        // An empty field is saved the one way a person can: "Очистить все" keeps ToolButton3 enabled.
        f.FieldONE->SetText(text.empty() ? "x"s : text);
        if (text.empty())
            MainWindowFixture::ChooseFromPopup(f.forRich1, f.N16);
        // Checks the setup: the field holds the row's text, the empty one included.
        QCOMPARE(f.FieldONE->Text(), text);
        const QString path = m_dir->filePath(QStringLiteral("source.txt"));
        // The dialog's answer is queued before the click that opens it.
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        QTest::mouseClick(f.ToolButton3, Qt::LeftButton);
        QCOMPARE(m_windows->prompts().LastFileDialog()->title, QStringLiteral("Сохранить исходный текст"));
        // The saved bytes equal the field exactly, with no line-end conversion on the way out.
        QCOMPARE(ReadBytes(path), text);
        // Only source.txt, hidden names included: no temporary file is left behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("source.txt")});

        f.FieldONE->SetText("something else");
        // Reset after the SetText so only the load counts, and the load must give exactly one
        // change event.
        m_upperChanges = 0;
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        QTest::mouseClick(f.ToolButton2, Qt::LeftButton);
        QCOMPARE(f.FieldONE->Text(), loaded);
        QCOMPARE(m_upperChanges, 1);
        // The process button is enabled only when the loaded text is not empty.
        QCOMPARE(f.But->isEnabled(), !loaded.empty());
        QCOMPARE(f.OpenDialog1->FileName(), path);
    }

    // Bytes load as they are, NUL and byte-order mark included; only LF is turned into CR LF.
    void loadedBytes_data() {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("a NUL is a byte like any other") << "ab\ncd\0ef\ngh"s
                                                        << "ab\r\ncd\0ef\r\ngh"s;
        QTest::newRow("a byte-order mark shows as characters") << "\xEF\xBB\xBFhi"s
                                                               << "\xEF\xBB\xBFhi"s;
        QTest::newRow("binary, NUL first") << "\0\x01\xFF"s
                                           << "\0\x01\xFF"s;
    }
    void loadedBytes() {
        QFETCH(std::string, file);
        QFETCH(std::string, shown);
        const QString path = m_dir->filePath(QStringLiteral("in.txt"));
        WriteBytes(path, file);
        Form1->FieldONE->SetText("before");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        PressOnUpperField(Qt::Key_O);
        QCOMPARE(Form1->FieldONE->Text(), shown);
    }

    // A 200 MiB file loads whole (its LFs becoming CR LF) and saves back byte for byte.
    void hugeFileLoadsAndSaves() {
        // A 77-byte line, 13618 of them per block (1,048,586 bytes), and 200 blocks: about 200 MiB
        // on disk.
        const std::string line = std::string(76, 'x') + "\n";
        std::string block;
        for (int i = 0; i < 13618; ++i)
            block += line;
        const int blocks = 200;
        const QString path = m_dir->filePath(QStringLiteral("huge.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < blocks; ++i)
                QCOMPARE(file.write(block.data(), static_cast<qint64>(block.size())),
                         static_cast<qint64>(block.size()));
        }
        TForm1& f = *Form1;
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        PressOnUpperField(Qt::Key_O);
        // 2,723,600 lines, each 78 bytes in the field once its LF becomes CR LF: 212,440,800
        // bytes.
        const std::size_t lines = static_cast<std::size_t>(blocks) * 13618;
        QCOMPARE(f.FieldONE->Text().size(), lines * 78);
        QCOMPARE(f.FieldONE->Text().substr(0, 80), std::string(76, 'x') + "\r\nxx");
        QVERIFY(f.But->isEnabled());

        // Processed beside the window's thread, the result is the coder's own.
        MainWindowFixture::ClickMethod(f.RadioButton1);
        QTest::mouseClick(f.But, Qt::LeftButton);
        // The expected text comes from TIdEncoderMIME run on the same field text.
        QVERIFY(f.FieldTWO->Text() == TIdEncoderMIME(nullptr).EncodeText(f.FieldONE->Text()));

        const QString saved = m_dir->filePath(QStringLiteral("saved.txt"));
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, saved);
        PressOnUpperField(Qt::Key_I);
        // The saved size equals the field's, CR LF included, so nothing is converted when saving.
        QCOMPARE(QFileInfo(saved).size(), static_cast<qint64>(lines * 78));
    }

    // The file's "line\n\0next" loads as "line\r\n\0next", equal to the field, so no change
    // handler may run.
    void loadingEqualTextRunsNoHandler() {
        const QString path = m_dir->filePath(QStringLiteral("same.txt"));
        WriteBytes(path, "line\n\0next"s);
        Form1->FieldONE->SetText("line\r\n\0next"s);
        m_upperChanges = 0;
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        PressOnUpperField(Qt::Key_O);
        QCOMPARE(m_upperChanges, 0);
    }

    // Both dialogs return no path. RB is checked so Ctrl+S reaches the save dialog instead of the
    // warning; afterwards the field is unchanged and the folder still empty.
    void cancellingDoesNothing() {
        TForm1& f = *Form1;
        f.FieldONE->SetText("kept");
        f.FieldTWO->SetText("result");
        f.RB->SetChecked(true);
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, std::nullopt);
        PressOnUpperField(Qt::Key_O);
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, std::nullopt);
        PressOnUpperField(Qt::Key_S);
        QCOMPARE(f.FieldONE->Text(), "kept"s);
        QVERIFY(QDir(m_dir->path()).isEmpty());
    }

    // The click processes "abc" and checks RB; with RB unchecked both Ctrl+S and ToolButton4 show
    // the warning, and once it is checked again ToolButton4 saves the lower field's YWJj.
    void lowerFieldNeedsOutputReady() {
        TForm1& f = *Form1;
        f.FieldONE->SetText("abc");
        QTest::mouseClick(f.But, Qt::LeftButton);
        QVERIFY(f.RB->Checked());
        f.RB->SetChecked(false);
        m_windows->prompts().ExpectMessage(kSaveWarning);
        PressOnUpperField(Qt::Key_S);
        m_windows->prompts().ExpectMessage(kSaveWarning);
        QTest::mouseClick(f.ToolButton4, Qt::LeftButton);
        f.RB->SetChecked(true);
        const QString path = m_dir->filePath(QStringLiteral("out.vuz"));
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        QTest::mouseClick(f.ToolButton4, Qt::LeftButton);
        QCOMPARE(m_windows->prompts().LastFileDialog()->title, QStringLiteral("Сохранить зашифрованный текст"));
        QCOMPARE(ReadBytes(path), "YWJj"s);
    }

    // The reason is the system's error text for each case, placed into Cannot open file "path".
    // reason.
    void openErrors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing, or gone since it was chosen") << "gone.txt"
                                                              << "No such file or directory";
        QTest::newRow("a directory") << "folder"
                                     << "Is a directory";
        QTest::newRow("a path under a file") << "plain.txt/inner.txt"
                                             << "Not a directory";
    }
    void openErrors() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // folder and plain.txt exist in every row, so the directory row and the path-under-a-file
        // row find their targets.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        WriteBytes(m_dir->filePath(QStringLiteral("plain.txt")), "x");
        const QString path = m_dir->filePath(name);
        // A failed open must keep the field's text and run no change handler.
        Form1->FieldONE->SetText("kept");
        m_upperChanges = 0;
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        m_windows->prompts().ExpectMessage(
            ErrorReport(QStringLiteral("Cannot open file \"%1\". %2.").arg(path, reason)));
        PressOnUpperField(Qt::Key_O);
        QCOMPARE(Form1->FieldONE->Text(), "kept"s);
        QCOMPARE(m_upperChanges, 0);
    }

    // A FIFO is opened without waiting for a writer, and waited on with the window alive: what is
    // written comes in whole; Esc or closing the window gives up and changes nothing; the user's
    // other input meanwhile is set aside (no edit, no command runs in the middle of the opening).
    void aFifoIsWaitedOnWithTheWindowAnswering_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<std::string>("field");
        QTest::newRow("a writer sends a text") << "write"
                                               << "from\r\na FIFO\0!"s;
        QTest::newRow("Esc gives up") << "escape"
                                      << "before"s;
        QTest::newRow("closing the window gives up") << "close"
                                                     << "before"s;
    }
    void aFifoIsWaitedOnWithTheWindowAnswering() {
        QFETCH(QString, ending);
        QFETCH(std::string, field);
        const QString path = m_dir->filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        TForm1& f = *Form1;
        f.FieldONE->SetText("before");
        m_upperChanges = 0;
        bool waited = false;
        // Runs inside the wait, once the FIFO is open for reading.
        QTimer::singleShot(0, &f, [&] {
            waited = true;
            // Typing, Ctrl+A and a click on the process button during the wait must all be set
            // aside: the field and FieldTWO are checked unchanged below.
            QTest::keyClicks(f.FieldONE, QStringLiteral("typed"));
            QTest::keyClick(f.FieldONE, Qt::Key_A, Qt::ControlModifier);
            QTest::mouseClick(f.But, Qt::LeftButton);
            if (ending == u"write") {
                // This open succeeds only because the window already has the FIFO open for
                // reading; with O_NONBLOCK and no reader it would fail at once.
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
                QVERIFY(fd >= 0);
                // LF turns into CR LF and the NUL stays, giving the row's expected field.
                const std::string text = "from\na FIFO\0!"s;
                QCOMPARE(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
                ::close(fd);
            } else if (ending == u"escape") {
                QTest::keyClick(f.FieldONE, Qt::Key_Escape);
            } else {
                f.close();
            }
        });
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        PressOnUpperField(Qt::Key_O);
        QVERIFY(waited);
        QCOMPARE(f.FieldONE->Text(), field);
        // One change event when text came in, none when the wait gave up.
        QCOMPARE(m_upperChanges, field == "before" ? 0 : 1);
        QCOMPARE(f.FieldTWO->Text(), ""s);
        QCOMPARE(f.isVisible(), ending != u"close");
        // No override cursor is left set after the wait ends, in any of the three endings.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void openWithoutPermission() {
        // Skipped when the probe file stays readable without permission bits, as it does for root.
        if (!PermissionsApply(m_dir->path()))
            QSKIP("permission bits do not stop this user (root); the other open errors cover the report");
        const QString path = m_dir->filePath(QStringLiteral("secret.txt"));
        WriteBytes(path, "x");
        QFile::setPermissions(path, QFileDevice::Permissions{});
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        m_windows->prompts().ExpectMessage(
            ErrorReport(QStringLiteral("Cannot open file \"%1\". Permission denied.").arg(path)));
        PressOnUpperField(Qt::Key_O);
    }

    void saveErrorsKeepOldFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "nowhere/out.txt"
                                        << "No such file or directory";
        QTest::newRow("over a directory") << "folder"
                                          << "Is a directory";
        QTest::newRow("under a file") << "old.txt/out.txt"
                                      << "Not a directory";
        QTest::newRow("over a read-only file") << "readonly.txt"
                                               << "Permission denied";
    }
    void saveErrorsKeepOldFiles() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Every row gets a folder, old.txt and a read-only file, so each row's target exists; the
        // listing taken before must match the one after the failed save.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        WriteBytes(m_dir->filePath(QStringLiteral("old.txt")), "old");
        const QString readOnly = m_dir->filePath(QStringLiteral("readonly.txt"));
        WriteBytes(readOnly, "protected");
        // Read for owner and group only, so opening it for writing is denied to a user whose
        // permission bits apply.
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        const QStringList before =
            QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const QString path = m_dir->filePath(name);
        Form1->FieldONE->SetText("new text");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        m_windows->prompts().ExpectMessage(
            ErrorReport(QStringLiteral("Cannot create file \"%1\". %2.").arg(path, reason)));
        PressOnUpperField(Qt::Key_I);

        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // Neither existing file's contents changed.
        QCOMPARE(ReadBytes(m_dir->filePath(QStringLiteral("old.txt"))), "old"s);
        QCOMPARE(ReadBytes(readOnly), "protected"s);
    }

    void saveIntoFolderWithoutPermission() {
        if (!PermissionsApply(m_dir->path()))
            QSKIP("permission bits do not stop this user (root); the other create errors cover the report");
        const QString folder = m_dir->filePath(QStringLiteral("locked"));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("locked")));
        // Read and search only: the folder can be entered, but nothing can be created in it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const QString path = folder + QStringLiteral("/out.txt");
        Form1->FieldONE->SetText("x");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        m_windows->prompts().ExpectMessage(
            ErrorReport(QStringLiteral("Cannot create file \"%1\". Permission denied.").arg(path)));
        PressOnUpperField(Qt::Key_I);
        // Write permission is restored so the temporary folder can remove it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A write that stops short (here: the file-size limit, as a full disk would) leaves the old
    // file as it was and no new file behind.
    void failingWriteKeepsOldFile() {
        const QString path = m_dir->filePath(QStringLiteral("big.txt"));
        WriteBytes(path, "the old contents");
        // 100000 bytes, far past the 4096-byte limit set below.
        Form1->FieldONE->SetText(std::string(100000, 'z'));
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        m_windows->prompts().ExpectMessage(ErrorReport(QStringLiteral("Stream write error.")));

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Ignoring SIGXFSZ turns a write past RLIMIT_FSIZE into a failed write instead of killing
        // the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        PressOnUpperField(Qt::Key_I);
        // The limit and the handler are restored right after the press and before any check, since
        // a failing QCOMPARE returns from the test and would leave them set.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QCOMPARE(ReadBytes(path), "the old contents"s);
        // Only big.txt remains: the partial new file was removed.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.txt")});
    }

    // Saving through a symlink writes into its target, keeps the link a link and keeps the
    // target's permission bits.
    void savingKeepsPermissionsAndLinks() {
        const QString target = m_dir->filePath(QStringLiteral("target.txt"));
        WriteBytes(target, "old");
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther;
        QFile::setPermissions(target, permissions);
        const QFileDevice::Permissions before = QFile::permissions(target);
        const QString link = m_dir->filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(target, link));
        Form1->FieldONE->SetText("new");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, link);
        PressOnUpperField(Qt::Key_I);
        QCOMPARE(ReadBytes(target), "new"s);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFile::permissions(target), before);
    }

    // What is at the chosen name stays what it was: a link stays a link, a FIFO a FIFO; one that
    // nobody reads is reported at once instead of holding the window.
    void savingOntoLinksAndFifos() {
        const QString link = m_dir->filePath(QStringLiteral("link.txt"));
        // A dangling link: named.txt does not exist yet, and the relative target resolves inside
        // the temporary folder, where saving creates it.
        QVERIFY(QFile::link(QStringLiteral("named.txt"), link));
        Form1->FieldONE->SetText("through the link");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, link);
        PressOnUpperField(Qt::Key_I);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadBytes(m_dir->filePath(QStringLiteral("named.txt"))), "through the link"s);

        const QString fifo = m_dir->filePath(QStringLiteral("unread.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, fifo);
        m_windows->prompts().ExpectMessage(
            ErrorReport(QStringLiteral("Cannot create file \"%1\". No such device or address.").arg(fifo)));
        // No reader holds unread.fifo, so the save reports at once instead of waiting; the FIFO
        // stays a non-regular file, and the folder holds only these three entries.
        PressOnUpperField(Qt::Key_I);
        QCOMPARE(m_windows->prompts().Pending(), 0);
        QCOMPARE(QFileInfo(fifo).isFile(), false);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("link.txt"), QStringLiteral("named.txt"), QStringLiteral("unread.fifo")}));
    }

    void oddPathRoundTrip() {
        // Non-ASCII letters, both kinds of quote and spaces in the name; the bytes written contain
        // no CR or LF, so they come back unchanged.
        const QString path = m_dir->filePath(QStringLiteral("папка с 'кавычками' \"и\" пробелами.txt"));
        Form1->FieldONE->SetText("\xCF\xF0\xE8\xE2\xE5\xF2");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        PressOnUpperField(Qt::Key_I);
        QCOMPARE(ReadBytes(path), "\xCF\xF0\xE8\xE2\xE5\xF2"s);
        Form1->FieldONE->SetText("other");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        PressOnUpperField(Qt::Key_O);
        QCOMPARE(Form1->FieldONE->Text(), "\xCF\xF0\xE8\xE2\xE5\xF2"s);
    }

    void dropLoadsFirstFileAnywhere_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("upper field") << "FieldONE";
        QTest::newRow("lower field") << "FieldTWO";
        QTest::newRow("a button") << "But";
    }
    // Two files are dropped; only the first loads, its LF becoming CR LF, and the lower field
    // stays empty wherever the drop lands.
    void dropLoadsFirstFileAnywhere() {
        QFETCH(QString, target);
        const QString first = m_dir->filePath(QStringLiteral("first.vuz"));
        const QString second = m_dir->filePath(QStringLiteral("second.txt"));
        WriteBytes(first, "first\nfile");
        WriteBytes(second, "second");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
        auto* widget = Form1->findChild<QWidget*>(target);
        QVERIFY(widget);
        const QPointF at(widget->width() / 2, widget->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        // Each target must accept the drag at enter.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        QCOMPARE(Form1->FieldONE->Text(), "first\r\nfile"s);
        QVERIFY(Form1->FieldTWO->IsEmpty());
    }

    void dropOfMissingFileIsReported() {
        // A 300-character name is over the file-name limit, so opening fails with File name too
        // long.
        const QString path = m_dir->filePath(QStringLiteral("x").repeated(300));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form1->FieldONE, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Queued after the enter event and before the drop, so only the drop may show the report.
        m_windows->prompts().ExpectMessage(
            ErrorReport(QStringLiteral("Cannot open file \"%1\". File name too long.").arg(path)));
        QApplication::sendEvent(Form1->FieldONE, &drop);
        QVERIFY(Form1->FieldONE->IsEmpty());
    }

    // After N17 then N12 the clipboard holds upper; N25 then N19 empty the lower field and put
    // lower on the clipboard; N21 twice appends it twice; N17 then N14 on the upper field empty
    // only that field.
    void editCommandsActOnTheirField() {
        TForm1& f = *Form1;
        f.FieldONE->SetText("upper");
        f.FieldTWO->SetText("lower");
        MainWindowFixture::ChooseFromPopup(f.forRich1, f.N17);
        MainWindowFixture::ChooseFromPopup(f.forRich1, f.N12);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("upper"));
        MainWindowFixture::ChooseFromPopup(f.forRich2, f.N25);
        MainWindowFixture::ChooseFromPopup(f.forRich2, f.N19);
        QVERIFY(f.FieldTWO->IsEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("lower"));
        MainWindowFixture::ChooseFromPopup(f.forRich2, f.N21);
        MainWindowFixture::ChooseFromPopup(f.forRich2, f.N21);
        QCOMPARE(f.FieldTWO->Text(), "lowerlower"s);
        MainWindowFixture::ChooseFromPopup(f.forRich1, f.N17);
        MainWindowFixture::ChooseFromPopup(f.forRich1, f.N14);
        QVERIFY(f.FieldONE->IsEmpty());
        QCOMPARE(f.FieldTWO->Text(), "lowerlower"s);
    }

    void popupStatesFollowFieldAndClipboard() {
        TForm1& f = *Form1;
        QGuiApplication::clipboard()->clear();
        MainWindowFixture::OpenPopup(f.forRich1)->hide();
        // With an empty field and an empty clipboard every listed item is disabled; with text,
        // after N17 and with text on the clipboard, every one is enabled.
        for (TMenuItem* item : {f.N9, f.N11, f.N12, f.N13, f.N14, f.N16, f.N17})
            QVERIFY2(!item->Enabled(), qPrintable(item->objectName()));
        f.FieldONE->SetText("abc");
        MainWindowFixture::ChooseFromPopup(f.forRich1, f.N17);
        QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
        MainWindowFixture::OpenPopup(f.forRich1)->hide();
        for (TMenuItem* item : {f.N9, f.N11, f.N12, f.N13, f.N14, f.N16, f.N17})
            QVERIFY2(item->Enabled(), qPrintable(item->objectName()));
        // N24 and N19 stay disabled while the lower field is empty.
        QVERIFY(!f.N24->Enabled() && !f.N19->Enabled());
    }

    // After processing, N16 empties the upper field without a change event and leaves the process
    // and save buttons enabled and RB checked; N24 does the same for the lower field.
    void clearAllKeepsStates() {
        TForm1& f = *Form1;
        f.FieldONE->SetText("abc");
        QTest::mouseClick(f.But, Qt::LeftButton);
        m_upperChanges = 0;
        MainWindowFixture::ChooseFromPopup(f.forRich1, f.N16);
        QVERIFY(f.FieldONE->IsEmpty());
        QCOMPARE(m_upperChanges, 0);
        QVERIFY(f.But->isEnabled() && f.ToolButton3->isEnabled() && f.RB->Checked());
        MainWindowFixture::ChooseFromPopup(f.forRich2, f.N24);
        QVERIFY(f.FieldTWO->IsEmpty());
        QVERIFY(f.ToolButton4->isEnabled() && f.RB->Checked());
    }

    // Keys sent to a field go to its popup menu, whose states are computed first; the main menu's
    // Ctrl+I and Ctrl+S follow the fields at once.
    void shortcutRouting() {
        TForm1& f = *Form1;
        QGuiApplication::clipboard()->clear();
        QTest::keyClicks(f.FieldONE, QStringLiteral("hello"));
        QTest::keyClick(f.FieldONE, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.FieldONE, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
        QTest::keyClick(f.FieldTWO, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.FieldTWO->Text(), "hello"s);
        // Ctrl+Z in the lower field undoes its paste; Ctrl+A and Ctrl+X there then cut hello back
        // to the clipboard, while the upper field keeps its own copy.
        QTest::keyClick(f.FieldTWO, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.FieldTWO->IsEmpty());
        QTest::keyClick(f.FieldTWO, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f.FieldTWO, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.FieldTWO, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(f.FieldTWO->IsEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
        QCOMPARE(f.FieldONE->Text(), "hello"s);

        const QString path = m_dir->filePath(QStringLiteral("typed.txt"));
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Save, path);
        QTest::keyClick(f.FieldONE, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(ReadBytes(path), "hello"s);
        QTest::keyClick(f.FieldTWO, Qt::Key_V, Qt::ControlModifier);
        // With the lower field only pasted into, Ctrl+S shows the save warning instead of a
        // dialog.
        m_windows->prompts().ExpectMessage(kSaveWarning);
        QTest::keyClick(f.FieldTWO, Qt::Key_S, Qt::ControlModifier);
    }

    // A shortcut whose item is disabled is used up: neither the command nor the field acts.
    void disabledShortcutIsUsedUp() {
        TForm1& f = *Form1;
        QTest::keyClick(f.FieldONE, Qt::Key_I, Qt::ControlModifier); // N6 disabled: no dialog
        QTest::keyClick(f.FieldONE, Qt::Key_S, Qt::ControlModifier); // N3 disabled: no warning
        // Typing ab, selecting all and deleting leaves an undo step that Ctrl+Z would undo if it
        // reached the editor.
        QTest::keyClicks(f.FieldONE, QStringLiteral("ab"));
        QTest::keyClick(f.FieldONE, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.FieldONE, Qt::Key_Delete);
        QVERIFY(f.FieldONE->IsEmpty());
        // Undo is disabled in an empty field; the editor's own undo would bring "ab" back.
        QTest::keyClick(f.FieldONE, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.FieldONE->IsEmpty());
        // Calling N9's handler directly, past its disabled state, brings ab back: the undo history
        // was there, so Ctrl+Z was used up.
        f.N9->OnClick(f.N9);
        QCOMPARE(f.FieldONE->Text(), "ab"s);
    }

    // A shortcut whose command fails is used up all the same: one dialog, one error report, and the
    // key goes on to no other control (which would run the command again).
    void failingShortcutRunsOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<FileDialogKind>("dialog");
        QTest::addColumn<QString>("report");
        QTest::newRow("Ctrl+O, a missing file")
            << int(Qt::Key_O) << FileDialogKind::Open << "Cannot open file \"%1\". No such file or directory.";
        QTest::newRow("Ctrl+I, into a missing folder")
            << int(Qt::Key_I) << FileDialogKind::Save << "Cannot create file \"%1\". No such file or directory.";
        QTest::newRow("Ctrl+S, into a missing folder")
            << int(Qt::Key_S) << FileDialogKind::Save << "Cannot create file \"%1\". No such file or directory.";
    }
    void failingShortcutRunsOnce() {
        QFETCH(int, key);
        QFETCH(FileDialogKind, dialog);
        QFETCH(QString, report);
        TForm1& f = *Form1;
        // Processing abc gives YWJj below and checks RB, so Ctrl+S opens the save dialog rather
        // than the warning.
        QTest::keyClicks(f.FieldONE, QStringLiteral("abc"));
        QTest::mouseClick(f.But, Qt::LeftButton);
        QVERIFY(f.RB->Checked());
        const QString path = m_dir->filePath(QStringLiteral("nowhere/file.txt"));
        m_windows->prompts().ExpectFileDialog(dialog, path);
        m_windows->prompts().ExpectMessage(ErrorReport(report.arg(path)));
        QTest::keyClick(f.FieldONE, Qt::Key(key), Qt::ControlModifier);
        // Zero pending prompts: the one dialog and the one report that were queued were both used,
        // and the fields are unchanged.
        QCOMPARE(m_windows->prompts().Pending(), 0);
        QCOMPARE(f.FieldONE->Text(), "abc"s);
        QCOMPARE(f.FieldTWO->Text(), "YWJj"s);
    }

    void triggerPhraseShowsAboutMessage() {
        const MessagePrompt about{
            QStringLiteral("Voduvi - программа для шифрования текста\r\nАвтор: команда Voduvi, 2026"),
            QStringLiteral("О программе Voduvi..."), MessageIcon::Information, MessageButtons::Ok};
        m_windows->prompts().ExpectMessage(about);
        // One report is queued for these two SetText calls, so only one of them may show it;
        // loading the phrase from a file shows it once more.
        Form1->FieldONE->SetText("Nsdpyvvyp gopfw");
        Form1->FieldONE->SetText("Nsdpyvvyp gopfw\r\n");
        const QString path = m_dir->filePath(QStringLiteral("phrase.txt"));
        WriteBytes(path, "Nsdpyvvyp gopfw");
        m_windows->prompts().ExpectFileDialog(FileDialogKind::Open, path);
        m_windows->prompts().ExpectMessage(about);
        PressOnUpperField(Qt::Key_O);
    }

private:
    // The key with Ctrl, typed into the upper field: Ctrl+O opens, Ctrl+I and Ctrl+S save.
    static void PressOnUpperField(Qt::Key key) { QTest::keyClick(Form1->FieldONE, key, Qt::ControlModifier); }

    // m_dir is declared before m_windows, so even without cleanup the windows go first.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindowFixture> m_windows;
    int m_upperChanges = 0;
};

// QTEST_MAIN makes the application and runs every slot; the .moc include supplies the meta-object
// code for this file's Q_OBJECT class.
QTEST_MAIN(MainWindowFilesTest)
#include "MainWindowFilesTest.moc"
