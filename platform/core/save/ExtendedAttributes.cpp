// SPDX-License-Identifier: MIT
#include "core/save/ExtendedAttributes.h"

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include <sys/xattr.h>

namespace {

// Names come as one block of NUL-terminated strings; sizes are asked first and may grow meanwhile.
std::optional<std::vector<std::string>> SplitNames(const std::string& block) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < block.size();) {
        const std::size_t end = block.find('\0', at);
        // A last name without its closing NUL makes the whole list unusable rather than giving a
        // cut name.
        if (end == std::string::npos)
            return std::nullopt;
        names.emplace_back(block, at, end - at);
        at = end + 1;
    }
    return names;
}

template <typename Ask> std::optional<std::string> AskSized(Ask ask) {
    for (;;) {
        // A null buffer of size 0 asks only for the size needed, which is 0 when there is nothing.
        const ssize_t size = ask(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ask(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        // ERANGE means the list or value grew between the two calls, so its size is asked again;
        // any other error ends the loop.
        if (errno != ERANGE)
            return std::nullopt;
    }
}

std::optional<std::vector<std::string>> NamesAt(const std::string& path) {
    const auto block =
        AskSized([&](char* buffer, std::size_t size) { return ::llistxattr(path.c_str(), buffer, size); });
    return block ? SplitNames(*block) : std::nullopt;
}

std::optional<std::vector<std::string>> NamesOf(int fd) {
    const auto block = AskSized([&](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); });
    return block ? SplitNames(*block) : std::nullopt;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& each : names)
        if (each == name)
            return true;
    return false;
}

} // namespace

bool CopyExtendedAttributes(const std::string& path, int fd) {
    // A file system that keeps no attributes: there are none to keep.
    const auto wanted = NamesAt(path);
    // errno comes from the list call on path, so only a file system that keeps no attributes there
    // counts as nothing to copy.
    if (!wanted)
        return errno == ENOTSUP;
    const auto present = NamesOf(fd);
    if (!present)
        return errno == ENOTSUP && wanted->empty();
    for (const std::string& name : *wanted) {
        const auto value = AskSized(
            [&](char* buffer, std::size_t size) { return ::lgetxattr(path.c_str(), name.c_str(), buffer, size); });
        // Each value is read without following a link, as its name was; flags 0 lets fsetxattr
        // create the attribute or replace one of that name.
        if (!value || ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    for (const std::string& name : *present)
        if (!Contains(*wanted, name) && ::fremovexattr(fd, name.c_str()) != 0)
            return false;
    return true;
}
