// SPDX-License-Identifier: MIT
#include "ui/services/QtPrompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The real prompts are made on first use and live until the program ends.
QtPrompts& RealPrompts() {
    static QtPrompts prompts;
    return prompts;
}

// The prompts a test installed, or nullptr while the real ones are in use.
Prompts* g_installed = nullptr;

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    // MessageIcon::None, and any value outside the enum, shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Every button other than Ok, Yes and No, Cancel among them, is answered as Cancel.
MessageResult FromQt(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        return MessageResult::Cancel;
    }
}

} // namespace

QString WithDefaultExtension(const QString& path, const FileDialogRequest& request) {
    QString defaultExt = request.defaultExt;
    // Drops everything up to the last dot: "*.txt" gives "txt", and "txt" has no dot (index -1 + 1
    // = 0), so nothing is removed.
    defaultExt.remove(0, defaultExt.lastIndexOf(QLatin1Char('.')) + 1);
    // With the default "*.txt", "notes" becomes "notes.txt", while "notes.md" keeps its own
    // suffix.
    if (defaultExt.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // A file that is there under the very name typed is the one meant (README, Makefile).
    if (request.kind == FileDialogKind::Open && QFileInfo::exists(path))
        return path;
    return path + QLatin1Char('.') + defaultExt;
}

Prompts& ActivePrompts() {
    return g_installed ? *g_installed : RealPrompts();
}

void SetActivePrompts(Prompts* prompts) {
    g_installed = prompts;
}

QStringList QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Entries are read in pairs, description then patterns; a trailing description without
    // patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces, so "*.txt;*.log" becomes "*.txt *.log".
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A description that already contains '(' is taken as it stands, so its patterns are not
        // listed twice.
        filters << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + ')');
    }
    return filters;
}

MessageResult QtPrompts::ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                                     MessageButtons buttons) {
    // exec blocks until the box is closed, modal to owner when one is given.
    QMessageBox box(ToQt(icon), caption, text, ToQt(buttons), owner);
    return FromQt(box.exec());
}

std::optional<QString> QtPrompts::ChooseFile(QWidget* owner, const FileDialogRequest& request) {
    QFileDialog dialog(owner, request.title);
    const bool saving = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The open dialog accepts a name that does not exist, and saving replaces without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Qt's own dialog on every desktop: a desktop's native one would speak the user's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(QtNameFilters(request.filter));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // An accepted dialog with no selected file counts as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return WithDefaultExtension(dialog.selectedFiles().constFirst(), request);
}
