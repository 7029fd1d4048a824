// SPDX-License-Identifier: MIT
#include "ui/textfield/model/ByteEditBuffer.h"

#include <gtest/gtest.h>

namespace {

using Kind = ByteEditBuffer::EditKind;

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
    const auto undone = buffer.undo();
    EXPECT_EQ(buffer.text(), "x");
    EXPECT_EQ(undone.pos, 1u);
    EXPECT_EQ(undone.removed, 3u);
    EXPECT_EQ(undone.inserted, 0u);
    buffer.undo();
    EXPECT_EQ(buffer.text(), "xabc");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "x");
}

TEST(ByteEditBuffer, BackspaceOverTypedTextStaysInTheSameEdit) {
    ByteEditBuffer buffer;
    buffer.assign("12");
    type(buffer, 2, "abd");
    buffer.replace(4, 1, "", Kind::Backspace);
    type(buffer, 4, "c");
    ASSERT_EQ(buffer.text(), "12abc");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "12");
}

TEST(ByteEditBuffer, RunsOfBackspaceOrDeleteAreOneEdit) {
    ByteEditBuffer buffer;
    buffer.assign("abcdef");
    buffer.replace(3, 1, "", Kind::Backspace);
    buffer.replace(2, 1, "", Kind::Backspace);
    ASSERT_EQ(buffer.text(), "abef");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "abcdef");

    buffer.replace(1, 1, "", Kind::Delete);
    buffer.replace(1, 1, "", Kind::Delete);
    ASSERT_EQ(buffer.text(), "adef");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "abcdef");
}

TEST(ByteEditBuffer, OtherEditsAreSeparateAndOnlyTheLastIsUndone) {
    ByteEditBuffer buffer;
    buffer.assign("hello world");
    buffer.replace(0, 5, "HELLO", Kind::Other);
    buffer.replace(6, 5, "", Kind::Other);
    ASSERT_EQ(buffer.text(), "HELLO ");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "HELLO world");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "HELLO ");
}

TEST(ByteEditBuffer, TypingAfterUndoStartsANewEdit) {
    ByteEditBuffer buffer;
    type(buffer, 0, "ab");
    buffer.undo();
    buffer.undo();
    type(buffer, 2, "c");
    buffer.undo();
    EXPECT_EQ(buffer.text(), "ab");
}

TEST(ByteEditBuffer, ReplacingEverythingAndUndoingKeepsAllBytes) {
    ByteEditBuffer buffer;
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    buffer.assign(all);
    buffer.replace(0, all.size(), "new", Kind::Other);
    EXPECT_EQ(buffer.text(), "new");
    buffer.undo();
    EXPECT_EQ(buffer.text(), all);
    buffer.undo();
    EXPECT_EQ(buffer.text(), "new");
}

TEST(ByteEditBuffer, AssignForgetsTheUndoStep) {
    ByteEditBuffer buffer;
    type(buffer, 0, "ab");
    buffer.assign("x");
    EXPECT_FALSE(buffer.canUndo());
}

} // namespace
