// SPDX-License-Identifier: MIT
#include "codecs/methods/IdCoderMIME.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Attaching points the stream at the caller's block: Size and Position come from it, and the block
// stays as it was through every call below.
TEST(ReadMemoryStream, ReadsTheAttachedBlockAndStoresNothing) {
    const std::string block = "abcdef";
    TIdReadMemoryStream stream;
    stream.AttachMemory(block.data(), static_cast<std::int64_t>(block.size()));
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position(), 0);

    // Write reports zero bytes written, while WriteBuffer, which has to write the whole count,
    // raises EWriteError instead.
    EXPECT_EQ(stream.Write("XY", 2), 0);
    EXPECT_EQ(block, "abcdef");
    EXPECT_THROW(stream.WriteBuffer("XY", 2), EWriteError);

    char head[3] = {};
    EXPECT_EQ(stream.Read(head, 3), 3);
    EXPECT_EQ(std::string(head, 3), "abc");
    EXPECT_EQ(stream.Position(), 3);
    char rest[8] = {};
    // Three of the six bytes are already read, so asking for eight yields only the last three.
    EXPECT_EQ(stream.Read(rest, 8), 3) << "a read stops at the end of the block";
}

TEST(ReadMemoryStream, AttachResetsThePosition) {
    const std::string first = "1234", second = "xy";
    TIdReadMemoryStream stream;
    stream.AttachMemory(first.data(), 4);
    stream.SetPosition(3);
    // Attaching again starts over at position 0, so the first read gives 'x' even though the
    // position in the first block was 3.
    stream.AttachMemory(second.data(), 2);
    char c = 0;
    ASSERT_EQ(stream.Read(&c, 1), 1);
    EXPECT_EQ(c, 'x');
}

TEST(StringStream, SuccessiveWritesAppend) {
    TStringStream stream;
    stream.WriteBuffer("ab", 2);
    // The zero byte, and the expected value built with an explicit length of 4, show that embedded
    // NULs are kept rather than ending the data.
    stream.WriteBuffer(std::string(1, '\0').data(), 1);
    stream.WriteBuffer("c", 1);
    EXPECT_EQ(stream.DataString(), std::string("ab\0c", 4));
}

TEST(EncoderCount, UnevenCountRaisesBeforeReading) {
    TIdEncoderMIME encoder(nullptr);
    const std::string text = "abcdefgh";
    TIdReadMemoryStream stream;
    stream.AttachMemory(text.data(), 8);
    try {
        encoder.Encode(stream, 4);
        FAIL() << "count 4 must raise";
    } catch (const EIdException& e) {
        EXPECT_STREQ(e.what(), "Uneven size in Encode.");
    }
    // The position is still 0, so the count is refused before any byte is read.
    EXPECT_EQ(stream.Position(), 0);
}

TEST(EncoderCount, CountLimitsTheBytesReadAndLeavesThePositionAfterThem) {
    TIdEncoderMIME encoder(nullptr);
    const std::string text = "abcd";
    TIdReadMemoryStream stream;
    stream.AttachMemory(text.data(), 4);
    // Three bytes "abc" become one full group "YWJj"; a count of 0 then reads nothing, and
    // kAllBytes takes the one byte left, "d", as "ZA==".
    EXPECT_EQ(encoder.Encode(stream, 3), "YWJj");
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(encoder.Encode(stream, 0), "");
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(encoder.Encode(stream, kAllBytes), "ZA==");
}

// A stream that keeps its bytes elsewhere, so Encode has to copy them out with one read.
class ChunkedStream : public TStringStream {
public:
    using TStringStream::TStringStream;
    // Returning nullptr makes Encode fall back to copying the bytes out with Read.
    const unsigned char* ReadDirect(std::int64_t) override { return nullptr; }
};

TEST(EncoderCount, StreamsWithoutDirectAccessAreReadWithOneRead) {
    TIdEncoderMIME encoder(nullptr);
    ChunkedStream stream("Hello");
    EXPECT_EQ(encoder.Encode(stream, kAllBytes), "SGVsbG8=");
    EXPECT_EQ(stream.Position(), 5);
}

TEST(DecoderFailure, RaisingDecoderWritesNothing) {
    TIdDecoderMIME decoder(nullptr);
    TStringStream sink("kept");
    // The sink's position sits at its end, so any decoded byte written would show up in
    // DataString.
    sink.SetPosition(4);
    EXPECT_THROW(decoder.DecodeToStream("YWJjYW!j", sink), EIdException);
    EXPECT_EQ(sink.DataString(), "kept");
    EXPECT_THROW(decoder.DecodeToStream("YWJjY", sink), EIdException);
    EXPECT_EQ(sink.DataString(), "kept");
}

TEST(DecoderFailure, DecodeTextPassesTheMessageOnUnchanged) {
    TIdDecoderMIME decoder(nullptr);
    try {
        decoder.DecodeText("YQ");
        FAIL() << "an uneven text must raise";
    } catch (const EIdException& e) {
        EXPECT_STREQ(e.what(), "Uneven size in DecodeToStream.");
    }
}

TEST(CoderLifetime, OwnerDestroysItsCoders) {
    // Each coder built with the owner is counted among its components, so deleting the owner must
    // free both.
    auto* owner = new TComponent(nullptr);
    auto* encoder = new TIdEncoderMIME(owner);
    encoder->SetName("IdEncoderMIME1");
    new TIdDecoderMIME(owner);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Component(0)->Name(), "IdEncoderMIME1");
    delete owner; // leak checkers see anything left behind
}

} // namespace
