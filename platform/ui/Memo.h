// SPDX-License-Identifier: MIT
#pragma once

#include "Events.h"

#include <QWidget>

#include <string>

class QPlainTextEdit;
class TPopupMenu;

// A multi-line text field holding a byte string in the ANSI code page.
//
// - Text() gives the whole content, lines joined by CR LF (Enter inserts CR LF); a lone CR or LF
//   that was assigned reads back as it was.
// - SetText() does nothing when the text equals the present one byte for byte; otherwise the
//   field takes it up to its first NUL and OnChange runs once.
// - Clear() empties the field without running OnChange.
// - Every edit by the user (typing, deleting, cutting, pasting, undoing) runs OnChange once,
//   after the change; so do the edit operations below when they change the text.
// - A typed or pasted character that the code page cannot hold becomes "?".
//
// Key events sent to the field reach its inner editor, which is also its focus proxy.
class TMemo : public QWidget {
public:
    TMemo(QWidget* parent, const QString& name);

    std::string Text() const;
    void SetText(const std::string& text);
    void Clear();
    bool IsEmpty() const;

    // Characters selected on screen (a line break counts as one).
    int SelLength() const;
    void SelectAll();
    bool CanUndo() const;
    void Undo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection();

    // The menu that opens on a right click, the menu key or Shift+F10.
    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { m_popupMenu = menu; }

    void SetWordWrap(bool wrap);
    // Whether wrapped lines break anywhere rather than at word boundaries; chosen by itself from
    // the text that is assigned or pasted (a very long word makes boundary search too slow).
    bool WrapsAnywhere() const;
    void SetWrapAnywhere(bool anywhere);

    TNotifyEvent OnChange;

protected:
    bool event(QEvent* event) override;

private:
    friend class MemoEditor;
    template <typename Operation> void RunEdit(Operation operation);
    void EditorTextChanged();

    QPlainTextEdit* m_editor;
    TPopupMenu* m_popupMenu = nullptr;
    mutable std::string m_text;
    mutable bool m_textValid = true;
    bool m_assigning = false;
    int m_editDepth = 0;
    bool m_changedDuringEdit = false;
    bool m_forwardingKey = false;
};
