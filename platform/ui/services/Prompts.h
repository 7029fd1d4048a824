// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

class QWidget;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

enum class FileDialogKind { Open, Save };

// What a file dialog is asked to show. The filter uses the "Description|*.ext|..." form of the
// dialog components; the default extension may be written "txt" or "*.txt".
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;
    QString defaultExt;
    QString fileName;
};

// Every message box and file dialog of the program goes through this interface, so that tests can
// answer them without a person. The real implementation uses QMessageBox and QFileDialog.
class Prompts {
public:
    virtual ~Prompts() = default;

    virtual MessageResult ShowMessage(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon,
                                      MessageButtons buttons) = 0;

    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFile(QWidget* owner, const FileDialogRequest& request) = 0;
};

// The prompts in use: the real ones unless a test installed its own.
Prompts& ActivePrompts();

// Installs prompts (nullptr restores the real ones); the caller keeps ownership.
void SetActivePrompts(Prompts* prompts);
