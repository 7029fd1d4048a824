// SPDX-License-Identifier: MIT
#include "core/text/TextFileReader.h"

#include "core/BigBuffers.h"
#include "core/text/TextFiles.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr std::size_t kReadSize = 1 << 20;
// How long one step of a stream reads at the most before its caller answers the user again.
constexpr std::chrono::milliseconds kStepTime{40};
// A stream is kept in blocks, so that growing never copies much of what came before: the first
// grows up to kFirstBlockSize, the others are made whole at once, of kBlockSize.
constexpr std::size_t kFirstBlockSize = 4 << 20;
constexpr std::size_t kBlockSize = 64 << 20;

// An empty string with room for size bytes, in huge pages where it is big enough for them to count.
std::string BigBlock(std::size_t size) {
    std::string block;
    block.reserve(size);
    adviseHugePages(block.data(), block.capacity());
    return block;
}

[[noreturn]] void FailOpen(const std::string& path, int error) {
    throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(error));
}

[[noreturn]] void FailTooBig() {
    throw std::length_error("Text exceeds memo capacity");
}

} // namespace

TextFileReader::TextFileReader(const std::string& path, std::size_t limit)
    // Without O_NONBLOCK, opening a FIFO that no program writes would wait for a writer.
    : m_file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), m_limit(limit) {
    if (m_file.Get() < 0)
        FailOpen(path, errno);
    struct stat info {};
    if (::fstat(m_file.Get(), &info) != 0)
        FailOpen(path, errno);
    if (S_ISDIR(info.st_mode))
        FailOpen(path, EISDIR);
    m_regular = S_ISREG(info.st_mode);
    if (m_regular && static_cast<std::size_t>(info.st_size) > m_limit)
        FailTooBig();
    if (m_regular) {
        m_expected = static_cast<std::size_t>(info.st_size);
        m_blocks.push_back(BigBlock(m_expected));
    }
}

TextFileReader::Step TextFileReader::ReadAvailable(const std::function<bool(std::size_t read)>& goOn) {
    if (m_regular)
        return ReadRegularFile(goOn);
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(kReadSize);
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kStepTime) {
        bool ok = true;
        const std::size_t got = ReadFully(m_file.Get(), m_buffer.get(), kReadSize, ok);
        Keep(std::string_view(m_buffer.get(), got));
        if (!ok && errno != EAGAIN && errno != EWOULDBLOCK)
            throw EReadError("Stream read error");
        if (!ok)
            return Step::Waiting;
        if (got < kReadSize)
            return Step::Done;
    }
    return Step::Waiting;
}

// A regular file is read at once: its reads never wait. Its size at open is only a hint (procfs
// and sysfs files say 0 or 4096 whatever they hold), so it is read to its end, as cat reads it.
TextFileReader::Step TextFileReader::ReadRegularFile(const std::function<bool(std::size_t read)>& goOn) {
    std::string& bytes = m_blocks.back();
    char buffer[65536];
    constexpr std::size_t askEvery = 4 << 20;
    std::size_t nextAsk = askEvery;
    for (bool ok = true;;) {
        if (goOn && bytes.size() >= nextAsk) {
            if (!goOn(bytes.size()))
                return Step::Stopped;
            nextAsk = bytes.size() + askEvery;
        }
        const std::size_t got = ReadFully(m_file.Get(), buffer, sizeof buffer, ok);
        if (!ok)
            throw EReadError("Stream read error");
        if (bytes.size() + got > m_limit)
            FailTooBig();
        bytes.append(buffer, got);
        if (got < sizeof buffer)
            return Step::Done;
    }
}

void TextFileReader::Keep(std::string_view bytes) {
    if (m_size + bytes.size() > m_limit)
        FailTooBig();
    const std::size_t room = m_blocks.size() == 1 ? kFirstBlockSize : kBlockSize;
    if (m_blocks.empty())
        m_blocks.emplace_back();
    else if (m_blocks.back().size() + bytes.size() > room)
        m_blocks.push_back(BigBlock(kBlockSize));
    m_blocks.back() += bytes;
    m_size += bytes.size();
}

std::string TextFileReader::TakeText() {
    if (m_blocks.size() == 1)
        return ToCrLfLineBreaks(std::move(m_blocks.front()));
    std::string bytes = BigBlock(m_size);
    // Each block goes as soon as it is copied, so the text is held about once, not twice.
    for (std::string& block : m_blocks) {
        bytes += block;
        std::string().swap(block);
    }
    m_blocks.clear();
    return ToCrLfLineBreaks(std::move(bytes));
}
