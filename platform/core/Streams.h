// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// Byte stream with a current position. Every read and write advances the position by the number
// of bytes moved.
class TStream {
public:
    virtual ~TStream() = default;

    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;

    // Move up to count bytes; return how many were moved.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;

    // Zero-copy read: the address of the next count bytes, advancing past them, or nullptr when
    // the stream does not hold its bytes in one block (then use ReadBuffer). count never exceeds
    // what remains.
    virtual const unsigned char* ReadDirect(std::int64_t count);

    // Move exactly count bytes or raise EReadError / EWriteError.
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);

    // WriteBuffer of all of bytes. A stream that keeps its contents in a string may take the
    // buffer over instead of copying it (a large decoded text then moves instead of doubling).
    virtual void WriteOwned(std::string&& bytes);
};

// A stream over a block of memory given by address and size. Reading and seeking only: writing is
// left to subclasses.
class TCustomMemoryStream : public TStream {
public:
    std::int64_t Size() const override { return m_size; }
    std::int64_t Position() const override { return m_position; }
    void SetPosition(std::int64_t position) override { m_position = position; }
    std::int64_t Read(void* buffer, std::int64_t count) override;
    const unsigned char* ReadDirect(std::int64_t count) override;

    const unsigned char* Memory() const { return m_memory; }

protected:
    void SetPointer(const void* memory, std::int64_t size);

private:
    const unsigned char* m_memory = nullptr;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
};

// A growable stream whose contents are a text: writes store at the position and extend the text.
class TStringStream : public TStream {
public:
    TStringStream() = default;
    explicit TStringStream(std::string initial) : m_data(std::move(initial)) {}

    std::int64_t Size() const override { return static_cast<std::int64_t>(m_data.size()); }
    std::int64_t Position() const override { return m_position; }
    void SetPosition(std::int64_t position) override { m_position = position; }
    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    const unsigned char* ReadDirect(std::int64_t count) override;
    // Takes bytes over when the stream is empty, as DecodeText's sink always is.
    void WriteOwned(std::string&& bytes) override;

    // Room for capacity bytes, so that writes up to there never move the text.
    void Reserve(std::size_t capacity) { m_data.reserve(capacity); }

    const std::string& DataString() const { return m_data; }
    // Hands the contents over without copying; the stream is empty afterwards.
    std::string TakeDataString();

private:
    std::string m_data;
    std::int64_t m_position = 0;
};
