// SPDX-License-Identifier: MIT
#include "core/text/TextFiles.h"

#include "core/BigBuffers.h"

namespace {

// Where the first CR or LF stands that is not part of a CR LF pair; npos when there is none.
std::size_t FirstLoneLineBreak(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return i;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return i;
    }
    return std::string_view::npos;
}

} // namespace

std::string ToCrLfLineBreaks(std::string bytes) {
    const std::size_t first = FirstLoneLineBreak(bytes);
    if (first == std::string::npos)
        return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32);
    adviseHugePages(text.data(), text.capacity());
    text.append(bytes, 0, first);
    for (std::size_t i = first; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        if (ch == '\r') {
            text += "\r\n";
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (ch == '\n') {
            text += "\r\n";
        } else {
            text += ch;
        }
    }
    return text;
}
