// SPDX-License-Identifier: MIT
#include "core/Streams.h"

#include "core/Exception.h"

#include <algorithm>
#include <cstring>
#include <utility>

// The base stream holds no block of bytes, so it always answers nullptr and callers fall back to
// ReadBuffer.
const unsigned char* TStream::ReadDirect(std::int64_t) {
    return nullptr;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
    // A zero count never calls Read; any short Read raises, even when some bytes were moved.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

void TStream::WriteOwned(std::string&& bytes) {
    // The base version copies the bytes, and the string is freed where the caller's copy ends.
    WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TCustomMemoryStream::SetPointer(const void* memory, std::int64_t size) {
    m_memory = static_cast<const unsigned char*>(memory);
    m_size = size;
}

std::int64_t TCustomMemoryStream::Read(void* buffer, std::int64_t count) {
    // A position past the end gives 0 available rather than a negative count: size 10 at position
    // 12 moves nothing. A negative count is clamped to 0 too.
    const std::int64_t available = std::max<std::int64_t>(0, m_size - m_position);
    const std::int64_t moved = std::clamp<std::int64_t>(count, 0, available);
    if (moved > 0)
        std::memcpy(buffer, m_memory + m_position, static_cast<std::size_t>(moved));
    m_position += moved;
    return moved;
}

const unsigned char* TCustomMemoryStream::ReadDirect(std::int64_t count) {
    // A request past the end is refused, including every request when the position already lies
    // past it; the position moves only when an address is returned.
    if (count < 0 || count > m_size - m_position)
        return nullptr;
    const unsigned char* at = m_memory + m_position;
    m_position += count;
    return at;
}

std::int64_t TStringStream::Read(void* buffer, std::int64_t count) {
    const std::int64_t available = std::max<std::int64_t>(0, Size() - m_position);
    const std::int64_t moved = std::clamp<std::int64_t>(count, 0, available);
    if (moved > 0)
        std::memcpy(buffer, m_data.data() + m_position, static_cast<std::size_t>(moved));
    m_position += moved;
    return moved;
}

const unsigned char* TStringStream::ReadDirect(std::int64_t count) {
    if (count < 0 || count > Size() - m_position)
        return nullptr;
    const auto* at = reinterpret_cast<const unsigned char*>(m_data.data()) + m_position;
    m_position += count;
    return at;
}

std::int64_t TStringStream::Write(const void* buffer, std::int64_t count) {
    if (count <= 0)
        return 0;
    const auto position = static_cast<std::size_t>(m_position);
    const auto length = static_cast<std::size_t>(count);
    // Writing at the end appends; writing inside overwrites and grows only by the overhang: size
    // 10, position 8, 5 bytes gives size 13. A position past the end is padded with zero bytes
    // first.
    if (position == m_data.size())
        m_data.append(static_cast<const char*>(buffer), length);
    else {
        if (position + length > m_data.size())
            m_data.resize(position + length);
        std::memcpy(m_data.data() + position, buffer, length);
    }
    m_position += count;
    return count;
}

void TStringStream::WriteOwned(std::string&& bytes) {
    // Only a stream with no text at position 0 takes the string over; any other is written at its
    // position like an ordinary write.
    if (!m_data.empty() || m_position != 0)
        return TStream::WriteOwned(std::move(bytes));
    // The position ends after the taken text, as if it had been written.
    m_position = static_cast<std::int64_t>(bytes.size());
    m_data = std::move(bytes);
}

std::string TStringStream::TakeDataString() {
    // The position returns to 0 with the text gone, so the next WriteOwned can take a string over
    // again.
    m_position = 0;
    return std::exchange(m_data, std::string());
}
