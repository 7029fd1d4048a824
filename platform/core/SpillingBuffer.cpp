// SPDX-License-Identifier: MIT
#include "core/SpillingBuffer.h"

#include "core/SystemError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// ForEachPart reads the file back through one buffer of this size, so no part handed to put is
// longer than 1 MiB.
constexpr std::size_t kReadBackPart = 1 << 20;

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    return folder && *folder ? folder : "/tmp";
}

// An open file in folder that no name leads to. O_TMPFILE where the file system has it, otherwise
// a named file that is removed at once.
int OpenNamelessFile(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only the errors that say O_TMPFILE is not supported fall back to a named file; any other
    // failure, such as a missing folder, returns -1 with errno as open left it.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string path = folder + "/.voduvi-cli-held-XXXXXX";
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(path.c_str());
    return named;
}

} // namespace

TSpillingBuffer::~TSpillingBuffer() {
    if (m_file >= 0)
        ::close(m_file);
}

void TSpillingBuffer::Append(std::string_view bytes) {
    // The limit is checked before the bytes are taken, so memory never holds more than
    // m_memoryLimit: with a limit of 100 and 90 held, appending 20 moves the 90 to the file and
    // writes the 20 after them.
    if (m_file < 0 && m_size + bytes.size() > m_memoryLimit)
        SpillToFile();
    if (m_file < 0) {
        try {
            m_memory.Append(bytes);
            m_size += bytes.size();
            return;
        } catch (const std::bad_alloc&) {
            // m_size is raised only after a successful append, so after a failed allocation these
            // bytes fall through to the file write below.
            SpillToFile();
        }
    }
    WriteAll(m_file, bytes, FileName());
    m_size += bytes.size();
}

void TSpillingBuffer::SpillToFile() {
    m_folder = TemporaryFolder();
    m_file = OpenNamelessFile(m_folder);
    if (m_file < 0)
        RaiseSystemError(FileName());
    // Once m_file is open, every later Append writes to the file; the memory is released only
    // after its bytes are all written there.
    WriteAll(m_file, m_memory.Bytes(), FileName());
    m_memory.Release();
}

void TSpillingBuffer::ForEachPart(const std::function<void(std::string_view)>& put) const {
    if (m_file < 0) {
        if (!Empty())
            put(m_memory.Bytes());
        return;
    }
    std::vector<char> part(kReadBackPart);
    for (std::uint64_t at = 0; at < m_size;) {
        // pread reads at an explicit offset and leaves the file's write position at its end, so
        // reading back does not move where later appends go.
        const ssize_t got = ::pread(m_file, part.data(), part.size(), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the file lost bytes it had taken
            RaiseSystemError(FileName());
        }
        put(std::string_view(part.data(), static_cast<std::size_t>(got)));
        at += static_cast<std::uint64_t>(got);
    }
}

void TSpillingBuffer::Clear() {
    m_memory.Release();
    // Truncating and seeking back to 0 keeps the open file for reuse, so later appends write from
    // its start instead of after a hole.
    if (m_file >= 0 && (::ftruncate(m_file, 0) != 0 || ::lseek(m_file, 0, SEEK_SET) < 0))
        RaiseSystemError(FileName());
    m_size = 0;
}

std::string TSpillingBuffer::FileName() const {
    return "temporary file in " + m_folder;
}
