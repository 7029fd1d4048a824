// SPDX-License-Identifier: MIT
// The fields' edit commands and the popup menus' command states. The shortcuts reach these items
// through the form (TForm routes keys to menus).
#include "app/MainWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// mimeData can be null, so paste is enabled only when data exists and carries text.
bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

// items: undo, cut, copy, paste, delete, clear all, select all.
void TForm1::UpdateFieldMenu(const TMemo* field, const std::array<TMenuItem*, 7>& items) {
    // Cut, copy and delete need a selection of at least one character.
    const bool selected = field->SelLength() > 0;
    const bool hasText = !field->IsEmpty();
    // The binding follows the item order; an array given in another order would enable the wrong
    // items.
    const auto [undo, cut, copy, paste, remove, clearAll, selectAll] = items;
    // Undo is enabled by the field having text, not by any record of edits.
    undo->SetEnabled(hasText);
    cut->SetEnabled(selected);
    copy->SetEnabled(selected);
    paste->SetEnabled(ClipboardHasText());
    remove->SetEnabled(selected);
    clearAll->SetEnabled(hasText);
    selectAll->SetEnabled(hasText);
}

void TForm1::forRich1Change(QObject*, TMenuItem*, bool) {
    // N10 and N15 are not passed, so their enabled state never changes here.
    UpdateFieldMenu(FieldONE, {N9, N11, N12, N13, N14, N16, N17});
}

void TForm1::forRich2Change(QObject*, TMenuItem*, bool) {
    // The lower field's items use the same order: undo1 undo, N19 cut, N20 copy, N21 paste, N22
    // delete, N24 clear all, N25 select all.
    UpdateFieldMenu(FieldTWO, {undo1, N19, N20, N21, N22, N24, N25});
}

void TForm1::N9Click(QObject*) {
    FieldONE->Undo();
}

void TForm1::N11Click(QObject*) {
    FieldONE->CutToClipboard();
}

void TForm1::N12Click(QObject*) {
    FieldONE->CopyToClipboard();
}

void TForm1::N13Click(QObject*) {
    FieldONE->PasteFromClipboard();
}

void TForm1::N14Click(QObject*) {
    // The delete entry removes only the selected text, unlike N16, which empties the field.
    FieldONE->ClearSelection();
}

void TForm1::N16Click(QObject*) {
    FieldONE->Clear();
}

void TForm1::N17Click(QObject*) {
    FieldONE->SelectAll();
}

void TForm1::undo1Click(QObject*) {
    FieldTWO->Undo();
}

void TForm1::N19Click(QObject*) {
    FieldTWO->CutToClipboard();
}

void TForm1::N20Click(QObject*) {
    FieldTWO->CopyToClipboard();
}

void TForm1::N21Click(QObject*) {
    FieldTWO->PasteFromClipboard();
}

void TForm1::N22Click(QObject*) {
    FieldTWO->ClearSelection();
}

void TForm1::N24Click(QObject*) {
    FieldTWO->Clear();
}

void TForm1::N25Click(QObject*) {
    FieldTWO->SelectAll();
}
