// SPDX-License-Identifier: MIT
#pragma once

#include "core/Descriptors.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reads a file for a text field a step at a time, so that a FIFO or a device never holds its
// caller: the file is opened without blocking, and each step reads what is there now. A regular
// file (a procfs or sysfs one, whose size says nothing, included) is read to its end in its first
// step; anything else (a FIFO, a device, a terminal) only once Descriptor() is ready to read.
// Paths are file-system bytes; the same bytes appear in the messages.
class TextFileReader {
public:
    // Raises EFOpenError ("Cannot open file "<path>". <reason>") when the file cannot be opened
    // (a directory included). More than limit bytes are never held: a file that holds more, or a
    // device that never ends (/dev/zero), raises std::length_error("Text exceeds memo capacity").
    TextFileReader(const std::string& path, std::size_t limit);

    // A FIFO, a device or a terminal: read only when Descriptor() is ready to read (a FIFO that no
    // program has opened for writing yet reads as ended).
    bool IsStream() const { return !m_regular; }

    enum class Step { Waiting, Done, Stopped };
    // Reads what is there now, for a few hundredths of a second at the most from a stream, so that
    // its caller can answer the user between steps. A regular file is read whole, unless goOn,
    // asked every few megabytes with the bytes read so far, says no: Stopped then, and the reader
    // is done with. Raises EReadError ("Stream read error") when reading fails, std::length_error
    // past the limit.
    Step ReadAvailable(const std::function<bool(std::size_t read)>& goOn = {});
    // A regular file's size when it was opened: what reading it will most likely bring.
    std::size_t ExpectedSize() const { return m_expected; }
    // What to wait on, ready to read, while ReadAvailable() says Waiting.
    int Descriptor() const { return m_file.Get(); }
    // Every byte read, line breaks as CR LF; for use once ReadAvailable() said Done.
    std::string TakeText();

private:
    Step ReadRegularFile(const std::function<bool(std::size_t read)>& goOn);
    // Adds bytes of a stream, or raises std::length_error past the limit.
    void Keep(std::string_view bytes);

    FileDescriptor m_file;
    std::size_t m_limit;
    bool m_regular = false;
    std::size_t m_expected = 0;
    // The bytes read: a regular file's in one block, a stream's in blocks of a fixed size.
    std::vector<std::string> m_blocks;
    std::size_t m_size = 0;
    std::unique_ptr<char[]> m_buffer;
};
