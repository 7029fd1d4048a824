// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a text field with its one-level undo, as a classic edit control keeps it: undo
// reverts the last edit, and undo again redoes it. Characters typed one after another, and
// Backspace or Delete pressed one after another, form one edit.
class ByteEditBuffer {
public:
    enum class EditKind { Typing, Backspace, Delete, Other };

    // What a change replaced: text[pos, pos + removed) became `inserted` bytes.
    struct Change {
        std::size_t pos = 0;
        std::size_t removed = 0;
        std::size_t inserted = 0;
    };

    const std::string& text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }

    // Takes the text as it is and forgets the undo step.
    void assign(std::string text);

    Change replace(std::size_t pos, std::size_t count, std::string bytes, EditKind kind);
    bool canUndo() const { return m_hasUndo; }
    // What undo() would change. Precondition: canUndo().
    Change undoChange() const { return {m_undoPos, m_undoInserted, m_undoRemoved.size()}; }
    // Precondition: canUndo().
    Change undo();

private:
    void record(std::size_t pos, std::string removed, std::size_t inserted, EditKind kind);

    std::string m_text;
    bool m_hasUndo = false;
    // The last edit: at m_undoPos, m_undoInserted bytes now stand where m_undoRemoved stood.
    std::size_t m_undoPos = 0;
    std::string m_undoRemoved;
    std::size_t m_undoInserted = 0;
    EditKind m_undoKind = EditKind::Other;
};
