// SPDX-License-Identifier: MIT
#pragma once

#include "ui/services/Prompts.h"

// Prompts shown to a person: QMessageBox and QFileDialog, modal to their owner window.
class QtPrompts final : public Prompts {
public:
    MessageResult ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::optional<QString> ChooseFile(QWidget* owner, const FileDialogRequest& request) override;
};

// The name a file dialog gives back for the path chosen in it: a name typed without an extension
// gets the request's default extension, as the dialogs did, unless an open dialog's typed name is
// an existing file as it stands.
QString WithDefaultExtension(const QString& path, const FileDialogRequest& request);

// "Text files (*.txt)|*.txt|All|*" as Qt's name filters: "Text files (*.txt)", "All (*)".
QStringList QtNameFilters(const QString& filter);
