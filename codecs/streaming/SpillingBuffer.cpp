// SPDX-License-Identifier: MIT
#include "codecs/streaming/SpillingBuffer.h"

#include "core/SystemError.h"
#include "core/text/NameQuoting.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Reads back 1 MiB at a time; mapped parts are whole multiples of it.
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
    // Only the errors that show the file system lacks O_TMPFILE lead to the named fallback; any
    // other failure is returned as it is.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string path = folder + "/.voduvi-cli-held-XXXXXX";
    const int named = ::mkostemp(path.data(), O_CLOEXEC);
    // Removing the name at once leaves the file reachable through its descriptor alone.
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
    // m_size counts the bytes in memory or file alike; the spill comes before the limit would be
    // passed.
    if (m_file < 0 && m_size + bytes.size() > m_memoryLimit)
        SpillToFile();
    if (m_file < 0) {
        try {
            m_memory.Append(bytes);
            m_size += bytes.size();
            return;
        } catch (const std::bad_alloc&) {
            // Memory that cannot grow also sends the bytes to the file, which then takes this part
            // as well.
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
    WriteAll(m_file, m_memory.Bytes(), FileName());
    // Memory is released only after its bytes are written, so a failed write loses none.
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
        const ssize_t got = ::pread(m_file, part.data(), part.size(), static_cast<off_t>(at));
        // A read cut short by a signal is simply tried again from the same offset.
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

void TSpillingBuffer::ForEachLargePart(const std::function<void(std::string_view)>& put, std::size_t mostPart) const {
    if (m_file < 0)
        return ForEachPart(put);
    // Mapped pages are the file's: the system may drop them again, as it may the file's cache.
    // Whole MiB keep every part's start on a page.
    mostPart -= mostPart % kReadBackPart;
    for (std::uint64_t at = 0; at < m_size;) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(mostPart, m_size - at));
        void* mapped = ::mmap(nullptr, part, PROT_READ, MAP_SHARED, m_file, static_cast<off_t>(at));
        if (mapped == MAP_FAILED) {
            if (errno == ENOMEM && mostPart > kReadBackPart) {
                // Out of address space, the part halves down to whole MiB but not below one: 8
                // MiB, then 4, 2, 1, then the error.
                mostPart = std::max(mostPart / 2 - mostPart / 2 % kReadBackPart, kReadBackPart);
                continue;
            }
            RaiseSystemError(FileName());
        }
        ::madvise(mapped, part, MADV_SEQUENTIAL);
        try {
            put(std::string_view(static_cast<const char*>(mapped), part));
        } catch (...) {
            ::munmap(mapped, part);
            throw;
        }
        ::munmap(mapped, part);
        at += part;
    }
}

void TSpillingBuffer::Clear() {
    m_memory.Release();
    // The file is emptied and rewound but kept open, so a later run spills into it without opening
    // another.
    if (m_file >= 0 && (::ftruncate(m_file, 0) != 0 || ::lseek(m_file, 0, SEEK_SET) < 0))
        RaiseSystemError(FileName());
    m_size = 0;
}

std::string TSpillingBuffer::FileName() const {
    return "temporary file in " + PrintableName(m_folder);
}
