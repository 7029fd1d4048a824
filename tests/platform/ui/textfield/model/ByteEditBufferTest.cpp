// SPDX-License-Identifier: MIT
#include "ui/textfield/model/ByteEditBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = ByteEditBuffer::EditKind;

// Inserts one byte per replace call at an advancing position, the way keystrokes arrive. The tests
// expect all of these Typing calls to merge into a single undo step.
void type(ByteEditBuffer& buffer, std::size_t pos, const std::string& chars) {
    for (char c : chars)
        buffer.replace(pos++, 0, std::string(1, c), Kind::Typing);
}

TEST(ByteEditBuffer, TypingIsOneEditAndUndoAgainRedoesIt) {
    ByteEditBuffer buffer;
    buffer.assign("x");
    EXPECT_FALSE(buffer.canUndo());
    type(buffer, 1, "abc");
    ASSERT_EQ(buffer.text(), "xabc");
    // undo reports the range it changed. Here that is 3 bytes removed at position 1 and none
    // inserted, which the caller can use to update anything that depends on positions.
    const auto undone = buffer.undo();
    EXPECT_EQ(buffer.text(), "x");
    EXPECT_EQ(undone.pos, 1u);
    EXPECT_EQ(undone.removed, 3u);
    EXPECT_EQ(undone.inserted, 0u);
    // A second undo straight after an undo puts the typing back, and a third takes it away again.
    buffer.undo();
    EXPECT_EQ(buffer.text(), "xabc");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "x");
}

// One step of a user's editing, and the text it leaves.
struct Step {
    // What picks the buffer call a step makes; leaves is the whole text expected after that step.
    enum class What { Type, Replace, Undo } what;
    std::size_t pos = 0, count = 0;
    std::string bytes;
    Kind kind = Kind::Other;
    std::string leaves;
};

Step Type(std::size_t pos, std::string chars, std::string leaves) {
    return {Step::What::Type, pos, 0, std::move(chars), Kind::Typing, std::move(leaves)};
}
// Removes the single byte at pos. kind tells a Backspace run from a Delete run, and the two are
// grouped apart.
Step Erase(Kind kind, std::size_t pos, std::string leaves) {
    return {Step::What::Replace, pos, 1, "", kind, std::move(leaves)};
}
Step Replace(std::size_t pos, std::size_t count, std::string bytes, std::string leaves) {
    return {Step::What::Replace, pos, count, std::move(bytes), Kind::Other, std::move(leaves)};
}
Step Undo(std::string leaves) {
    return {Step::What::Undo, 0, 0, "", Kind::Other, std::move(leaves)};
}

// The 255 byte values from 1 to 255, used below to check that replace and undo keep every one of
// them.
std::string EveryByteButNul() {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

// What one undo takes back: a run of typing (with the backspaces inside it), a run of backspaces or
// deletes, or any other edit alone; an undo after an undo redoes.
TEST(ByteEditBuffer, UndoTakesBackOneEditAsAUserMadeIt) {
    const struct {
        const char* name;
        std::string start;
        std::vector<Step> steps;
    } cases[] = {
        {"backspace over typed text stays in the same edit",
         "12",
         {Type(2, "abd", "12abd"), Erase(Kind::Backspace, 4, "12ab"), Type(4, "c", "12abc"), Undo("12")}},
        {"runs of backspace or delete are one edit",
         "abcdef",
         {Erase(Kind::Backspace, 3, "abcef"), Erase(Kind::Backspace, 2, "abef"), Undo("abcdef"),
          Erase(Kind::Delete, 1, "acdef"), Erase(Kind::Delete, 1, "adef"), Undo("abcdef")}},
        {"other edits are separate and only the last is undone",
         "hello world",
         {Replace(0, 5, "HELLO", "HELLO world"), Replace(6, 5, "", "HELLO "), Undo("HELLO world"), Undo("HELLO ")}},
        {"typing after undo starts a new edit",
         "",
         {Type(0, "ab", "ab"), Undo(""), Undo("ab"), Type(2, "c", "abc"), Undo("ab")}},
        {"replacing everything and undoing keeps all bytes",
         EveryByteButNul(),
         {Replace(0, 255, "new", "new"), Undo(EveryByteButNul()), Undo("new")}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh buffer. assign sets the starting text without leaving an undo
        // step, as the last test checks.
        ByteEditBuffer buffer;
        buffer.assign(c.start);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.what == Step::What::Type)
                type(buffer, step.pos, step.bytes);
            else if (step.what == Step::What::Replace)
                buffer.replace(step.pos, step.count, step.bytes, step.kind);
            else
                buffer.undo();
            // Steps are reported from 1, so the failing step can be found in the case's list.
            ASSERT_EQ(buffer.text(), step.leaves) << c.name << ", step " << i + 1;
        }
    }
}

// The typed "ab" would be undoable, but assign replaces the text and leaves nothing to undo.
TEST(ByteEditBuffer, AssignForgetsTheUndoStep) {
    ByteEditBuffer buffer;
    type(buffer, 0, "ab");
    buffer.assign("x");
    EXPECT_FALSE(buffer.canUndo());
}

} // namespace
