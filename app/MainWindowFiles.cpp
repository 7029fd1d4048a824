// SPDX-License-Identifier: MIT
// The main window's files: open, save, drop, and the File and Help menu commands.
#include "app/MainWindow.h"

#include "app/dialogs/Unit3.h"
#include "app/dialogs/Unit4.h"
#include "core/save/SafeSave.h"
#include "ui/services/Application.h"
#include "ui/services/TextFileReading.h"
#include "ui/services/WorkWhileAnswering.h"

#include <QStringList>

namespace {

// File names of Qt are file-system bytes in UTF-8 on Linux; the messages show the same bytes.
std::string FileSystemPath(const QString& path) {
    return path.toStdString();
}

} // namespace

void TForm1::LoadIntoFieldONE(const QString& path) {
    // A big file, a FIFO or a device is read with the window answering; giving up (Esc, "Стоп")
    // changes nothing.
    ReadTextFileWhileAnswering(this, FileSystemPath(path), FieldONE);
}

void TForm1::SaveFieldAs(const TMemo* field, TSaveDialog* dialog) {
    if (!dialog->Execute())
        return;
    // A big text is written beside the window's thread, which answers meanwhile; stopped ("Стоп",
    // Esc), the file is left as it was.
    const std::string path = FileSystemPath(dialog->FileName());
    const std::string& text = field->Text();
    RunWhileAnswering(this, QStringLiteral("Сохраняю файл…"), text.size(), [&](TWorkProgress& progress) {
        SaveTextFile(path, text, [&](std::size_t written) {
            progress.Set(written, text.size());
            return !progress.Stopped();
        });
    });
}

void TForm1::N2Click(QObject*) {
    if (OpenDialog1->Execute())
        LoadIntoFieldONE(OpenDialog1->FileName());
}

void TForm1::N6Click(QObject*) {
    SaveFieldAs(FieldONE, SaveDialog1);
}

void TForm1::ToolButton3Click(QObject* sender) {
    N6Click(sender);
}

void TForm1::N3Click(QObject*) {
    if (!RB->Checked()) {
        // The letter before "потом" is a Latin "a", as it always was.
        Application->MessageBox(QStringLiteral("Сначала зашифруй текст, a потом сохраняй..."),
                                QStringLiteral("Предупреждение"), MessageIcon::Warning);
        return;
    }
    SaveFieldAs(FieldTWO, SaveDialog2);
}

void TForm1::ToolButton4Click(QObject* sender) {
    N3Click(sender);
}

void TForm1::N26Click(QObject*) {
    setting->ShowModal();
}

void TForm1::N8Click(QObject*) {
    Form3->ShowModal();
}

void TForm1::N30Click(QObject*) {
    // "Справка": there is no help to show.
}

void TForm1::WMDropFiles(const QStringList& paths) {
    if (!paths.isEmpty())
        LoadIntoFieldONE(paths.front());
}
