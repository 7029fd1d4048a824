// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Prompts.h"

// Prompts shown to a person: QMessageBox and QFileDialog, modal to their owner window.
class QtPrompts final : public Prompts {
public:
    MessageResult ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                              MessageButtons buttons) override;
    std::optional<QString> ChooseFile(QWidget* owner, const FileDialogRequest& request) override;
};

// "Text files (*.txt)|*.txt|All|*" as Qt's name filters: "Text files (*.txt)", "All (*)".
QStringList QtNameFilters(const QString& filter);
