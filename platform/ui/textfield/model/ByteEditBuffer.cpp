// SPDX-License-Identifier: MIT
#include "ui/textfield/model/ByteEditBuffer.h"

#include <cassert>
#include <utility>

// Clears the undo step, so canUndo() stays false until the next replace().
void ByteEditBuffer::assign(std::string text) {
    m_text = std::move(text);
    m_hasUndo = false;
    m_undoRemoved = std::string();
    m_undoInserted = 0;
}

ByteEditBuffer::Change ByteEditBuffer::replace(std::size_t pos, std::size_t count, std::string bytes, EditKind kind) {
    // Precondition: the replaced range lies inside the text.
    assert(pos + count <= m_text.size());
    const std::size_t inserted = bytes.size();
    std::string removed;
    if (pos == 0 && count == m_text.size()) {
        // Replacing everything (select all, then paste) moves the old text into the undo step
        // instead of copying it.
        removed = std::exchange(m_text, std::move(bytes));
    } else {
        removed = m_text.substr(pos, count);
        m_text.replace(pos, count, bytes);
    }
    // record() may merge this edit into the previous undo step; the Change returned still
    // describes this edit alone.
    record(pos, std::move(removed), inserted, kind);
    return {pos, count, inserted};
}

void ByteEditBuffer::record(std::size_t pos, std::string removed, std::size_t inserted, EditKind kind) {
    const bool continues = m_hasUndo && m_undoKind == kind;
    const std::size_t undoEnd = m_undoPos + m_undoInserted;
    // Typing continues the step when it inserts right after what was last inserted: typing "a" at
    // 5 and then "b" at 6 makes one step at 5 with 2 bytes inserted.
    if (continues && kind == EditKind::Typing && removed.empty() && pos == undoEnd) {
        m_undoInserted += inserted;
        return;
    }
    if (m_hasUndo && m_undoKind == EditKind::Typing && kind == EditKind::Backspace && inserted == 0 &&
        pos >= m_undoPos && pos + removed.size() == undoEnd) {
        // Backspace over what was just typed takes it back out of the same edit.
        m_undoInserted -= removed.size();
        return;
    }
    // A run of Backspace grows to the left: removing byte 4 after a step that removed from 5 puts
    // that byte in front and moves the step to 4.
    if (continues && kind == EditKind::Backspace && m_undoInserted == 0 && pos + removed.size() == m_undoPos) {
        m_undoRemoved.insert(0, removed);
        m_undoPos = pos;
        return;
    }
    // A run of Delete keeps removing at the same place, so each removed byte is appended.
    if (continues && kind == EditKind::Delete && m_undoInserted == 0 && pos == m_undoPos) {
        m_undoRemoved += removed;
        return;
    }
    // Any other edit replaces the old step, which is then lost.
    m_hasUndo = true;
    m_undoPos = pos;
    m_undoRemoved = std::move(removed);
    m_undoInserted = inserted;
    m_undoKind = kind;
}

// Undo swaps the two sides: the bytes at m_undoPos are replaced by m_undoRemoved and become the
// new m_undoRemoved, so a second undo redoes the edit.
ByteEditBuffer::Change ByteEditBuffer::undo() {
    assert(m_hasUndo);
    const Change change = undoChange();
    std::string restored = std::exchange(m_undoRemoved, std::string());
    if (m_undoPos == 0 && m_undoInserted == m_text.size()) {
        m_undoRemoved = std::exchange(m_text, std::move(restored));
    } else {
        m_undoRemoved = m_text.substr(m_undoPos, m_undoInserted);
        m_text.replace(m_undoPos, m_undoInserted, restored);
    }
    // change.inserted is the size of the text just restored, which is now the inserted side of the
    // step.
    m_undoInserted = change.inserted;
    // The next edit starts a new undo step, whatever it is.
    m_undoKind = EditKind::Other;
    return change;
}
