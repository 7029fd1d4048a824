// SPDX-License-Identifier: MIT
#pragma once

#include "ui/services/Prompts.h"

#include <QObject>

// An open or save file dialog component: its settings live here, the dialog itself is shown
// through the prompts interface. It remembers the file name last chosen in it.
class TFileDialog : public QObject {
public:
    TFileDialog(QObject* owner, const QString& name, FileDialogKind kind);

    const QString& Title() const { return m_request.title; }
    void SetTitle(const QString& title) { m_request.title = title; }
    const QString& Filter() const { return m_request.filter; }
    void SetFilter(const QString& filter) { m_request.filter = filter; }
    const QString& DefaultExt() const { return m_request.defaultExt; }
    void SetDefaultExt(const QString& ext) { m_request.defaultExt = ext; }
    const QString& FileName() const { return m_request.fileName; }
    void SetFileName(const QString& fileName) { m_request.fileName = fileName; }

    // Shows the dialog; true when the user chose a file, whose full path is then FileName().
    bool Execute();

private:
    FileDialogRequest m_request;
};

class TOpenDialog final : public TFileDialog {
public:
    TOpenDialog(QObject* owner, const QString& name) : TFileDialog(owner, name, FileDialogKind::Open) {}
};

class TSaveDialog final : public TFileDialog {
public:
    TSaveDialog(QObject* owner, const QString& name) : TFileDialog(owner, name, FileDialogKind::Save) {}
};
