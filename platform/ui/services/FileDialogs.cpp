// SPDX-License-Identifier: MIT
#include "ui/services/FileDialogs.h"

#include <QApplication>

TFileDialog::TFileDialog(QObject* owner, const QString& name, FileDialogKind kind) : QObject(owner) {
    setObjectName(name);
    m_request.kind = kind;
}

bool TFileDialog::Execute() {
    const std::optional<QString> chosen = ActivePrompts().ChooseFile(QApplication::activeWindow(), m_request);
    if (!chosen)
        return false;
    // The chosen path replaces the remembered name, so the next Execute preselects it; cancelling
    // keeps the previous name.
    m_request.fileName = *chosen;
    return true;
}
