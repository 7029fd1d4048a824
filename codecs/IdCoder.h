// SPDX-License-Identifier: MIT
#pragma once

#include "core/Component.h"
#include "core/Exception.h"
#include "core/Streams.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The codecs' exception: a fixed English message and, when a decoder raises it, the place in the
// decoder's text where decoding could not go on: the byte offset of what is wrong there and its
// length in bytes (at least 1). Encoders' errors have no place.
class EIdException : public Exception {
public:
    explicit EIdException(std::string message) : Exception(std::move(message)) {}
    EIdException(std::string message, std::int64_t offset, std::int64_t length)
        : Exception(std::move(message)), m_offset(offset), m_length(length) {}

    bool HasPlace() const noexcept { return m_offset >= 0; }
    // -1 without a place.
    std::int64_t Offset() const noexcept { return m_offset; }
    // 0 without a place.
    std::int64_t Length() const noexcept { return m_length; }

private:
    std::int64_t m_offset = -1;
    std::int64_t m_length = 0;
};

class TIdBaseComponent : public TComponent {
public:
    explicit TIdBaseComponent(TComponent* owner) : TComponent(owner) {}
};

// Encode's byte count that stands for "all remaining bytes", however many there are.
inline constexpr std::int32_t kAllBytes = 2147483647;

// How many bytes an encoder takes from source for count: every byte from the position to the end
// for kAllBytes (also past 2147483647 of them), otherwise no more than count; never below 0.
std::int64_t BytesToEncode(const TStream& source, std::int32_t count);

class TIdEncoder : public TIdBaseComponent {
public:
    using TIdBaseComponent::TIdBaseComponent;

    // Encodes at most count bytes from the source's position (fewer if it ends first) and leaves
    // the position after the last byte consumed. kAllBytes means all that remain.
    virtual std::string Encode(TStream& source, std::int32_t count) = 0;

    // What Encode returns, written to dest as it is made, a piece at a time, so that a text of any
    // size passes through a small buffer. A source whose Read delivers fewer bytes than asked has
    // ended there.
    virtual void EncodeToStream(TStream& source, std::int32_t count, TStream& dest) = 0;

    // Encodes every byte of text, reading it in place.
    std::string EncodeText(std::string_view text);

    // The same into out, which it replaces; the coders that write straight into their result reuse
    // out's memory, so a caller that encodes piece after piece keeps one buffer.
    virtual void EncodeTextInto(std::string_view text, std::string& out);
};

class TIdDecoder : public TIdBaseComponent {
public:
    using TIdBaseComponent::TIdBaseComponent;

    // Decodes the whole text (its own copy, which it may consume) and writes the bytes to dest
    // with one write, or nothing when the result is empty. Either decodes everything or raises
    // EIdException having written nothing.
    virtual void DecodeToStream(std::string text, TStream& dest) = 0;

    // Pass an rvalue to hand the text over without a copy.
    std::string DecodeText(std::string text);
};

// A read-only stream over memory owned by somebody else; writes store nothing.
class TIdReadMemoryStream : public TCustomMemoryStream {
public:
    void AttachMemory(const void* memory, std::int64_t size);
    std::int64_t Write(const void* buffer, std::int64_t count) override;
};
