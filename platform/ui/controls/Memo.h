// SPDX-License-Identifier: MIT
#pragma once

#include "ui/controls/Events.h"
#include "ui/textfield/model/WrapLayout.h"

#include <QWidget>

#include <cstddef>
#include <string>

class AnsiCodePage;
class AnsiTextView;
class TPopupMenu;

// A multi-line, word-wrapping text field holding a byte string in the ANSI code page (the active
// one when it is made; SetCodePage changes it).
//
// - Text() gives the whole content, lines joined by CR LF (Enter inserts CR LF); a lone CR or LF
//   that was assigned reads back as it was.
// - SetText() does nothing when the text equals the present one byte for byte; otherwise the
//   field takes all of it (a NUL too: it shows as a stand-in) and OnChange runs once.
// - Clear() empties the field without running OnChange.
// - Every edit by the user (typing, deleting, cutting, pasting, undoing) runs OnChange once,
//   after the change; so do the edit operations below when they change the text.
// - A typed or pasted character that the code page cannot hold becomes "?".
// - Text copied to the clipboard has LF line breaks, as other Linux programs expect.
//
// Texts of many megabytes stay quick: only the lines on screen are drawn. Key events sent to the
// field reach its inner view, which is also its focus proxy. Ctrl+Z/X/C/V/A are left to the
// window's menus, which call the edit operations below.
class TMemo : public QWidget {
public:
    TMemo(QWidget* parent, const QString& name);

    // The most bytes a field holds (its lines are counted in 32-bit offsets): about 4 GiB.
    static std::size_t Capacity();

    // The whole text, without copying.
    const std::string& Text() const;
    void SetText(const std::string& text);
    // The same for a text made beside the window's thread with its lines laid out there, from
    // EmptyLayout() taken on the window's thread (AnsiTextView::setText); the text is not copied.
    void SetText(std::string text, WrapLayout lines);
    WrapLayout EmptyLayout() const;
    void Clear();
    bool IsEmpty() const;

    // Shows the same bytes in another code page, which from now on also turns what is typed,
    // pasted or dropped into bytes. Converts nothing; the caret, the selection and the undo step stay.
    void SetCodePage(const AnsiCodePage& codePage);

    // Characters selected on screen (a CR LF counts as one).
    int SelLength() const;
    void SelectAll();
    // Selects length bytes of Text() from start, the caret at start, and scrolls the caret's line
    // into view.
    void SelectBytes(std::size_t start, std::size_t length);
    bool CanUndo() const;
    void Undo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection();

    // The menu that opens on a right click, the menu key or Shift+F10.
    TPopupMenu* PopupMenu() const { return m_popupMenu; }
    void SetPopupMenu(TPopupMenu* menu) { m_popupMenu = menu; }

    // Whether some word is too long for a line as the field is now wide, so that it is broken
    // anywhere (a Base64 text is one word).
    bool WrapsAnywhere() const;

    TNotifyEvent OnChange;

protected:
    bool event(QEvent* event) override;

private:
    template <typename Operation> void RunEdit(Operation operation);
    void ViewEdited();

    AnsiTextView* m_view;
    TPopupMenu* m_popupMenu = nullptr;
    int m_editDepth = 0;
    bool m_changedDuringEdit = false;
    bool m_forwardingKey = false;
};
