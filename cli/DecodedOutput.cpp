// SPDX-License-Identifier: MIT
#include "cli/DecodedOutput.h"

#include "cli/AppendOnce.h"
#include "cli/SignalCutBack.h"
#include "codecs/streaming/SpillingBuffer.h"
#include "core/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace {

const std::string kOutputName = "standard output";

class TWrittenAsItGoes : public TDecodedOutput {
public:
    // start: where the file ended when decoding began; -1 when nothing needs taking back.
    TWrittenAsItGoes(int fd, off_t start) : m_fd(fd), m_start(start) {
        if (start >= 0)
            m_signalCutBack.emplace(fd, start);
    }

    void Keep(std::string_view bytes) override {
        WriteAll(m_fd, bytes, kOutputName);
        m_written += bytes.size();
    }
    void Commit() override {}
    void Discard() override {
        if (m_start < 0)
            return;
        // A file system may refuse the cut.
        if (::ftruncate(m_fd, m_start) != 0 || ::lseek(m_fd, m_start, SEEK_SET) < 0)
            throw ESystemError(kOutputName + ": cannot be cut back to its old size (" + std::strerror(errno) +
                               "): the " + std::to_string(m_written) +
                               " bytes decoded before the error stay at its end");
    }

private:
    int m_fd;
    off_t m_start;
    std::uint64_t m_written = 0;
    std::optional<TSignalCutBack> m_signalCutBack;
};

class THeldUntilDone : public TDecodedOutput {
public:
    THeldUntilDone(int fd, std::size_t heldInMemory, bool appending)
        : m_fd(fd), m_held(heldInMemory), m_appending(appending) {}

    void Keep(std::string_view bytes) override { m_held.Append(bytes); }
    void Commit() override {
        if (m_appending)
            return AppendOnce(m_fd, m_held, kOutputName);
        m_held.ForEachPart([this](std::string_view part) { WriteAll(m_fd, part, kOutputName); });
    }
    void Discard() override {}

private:
    int m_fd;
    TSpillingBuffer m_held;
    bool m_appending;
};

bool IsDevNull(const struct stat& output) {
    struct stat null {};
    return S_ISCHR(output.st_mode) && ::stat("/dev/null", &null) == 0 && output.st_rdev == null.st_rdev;
}

bool IsOpenForAppending(int fd, const struct stat& output) {
    const int flags = ::fcntl(fd, F_GETFL);
    return S_ISREG(output.st_mode) && flags >= 0 && (flags & O_APPEND);
}

// Where a regular file ends when the next write goes to its end; -1 when it would go elsewhere
// (into bytes that a cut back could not restore).
off_t WritingAtItsEnd(int fd, const struct stat& output) {
    if (!S_ISREG(output.st_mode))
        return -1;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position == output.st_size ? position : -1;
}

} // namespace

std::unique_ptr<TDecodedOutput> TDecodedOutput::For(int fd, std::size_t heldInMemory) {
    struct stat output {};
    if (::fstat(fd, &output) == 0) {
        if (IsDevNull(output))
            return std::make_unique<TWrittenAsItGoes>(fd, -1);
        // Other programs may append to it too: a cut back would take their bytes with it.
        if (IsOpenForAppending(fd, output))
            return std::make_unique<THeldUntilDone>(fd, heldInMemory, true);
        if (const off_t end = WritingAtItsEnd(fd, output); end >= 0)
            return std::make_unique<TWrittenAsItGoes>(fd, end);
    }
    return std::make_unique<THeldUntilDone>(fd, heldInMemory, false);
}
