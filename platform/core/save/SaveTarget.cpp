// SPDX-License-Identifier: MIT
#include "core/save/SaveTarget.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows in one path before it reports a loop.
constexpr int kMaxLinks = 40;

std::optional<std::string> ReadLink(const std::string& path) {
    // readlink adds no NUL and reports no full size, so the buffer starts at 256 bytes and doubles
    // until a result fits.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return std::nullopt;
        // Only a result shorter than the buffer is known to be whole: a 256-byte link text fills
        // all 256, so it is read again with 512.
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

} // namespace

std::optional<std::string> ResolveSaveTarget(const std::string& path) {
    std::string target = path;
    // links runs from 0 to kMaxLinks, so a chain of kMaxLinks links still reaches its final file;
    // one more link gives ELOOP.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        // A missing path or any file that is not a link ends the chain, so a target that does not
        // exist yet is still returned.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        const std::optional<std::string> named = ReadLink(target);
        if (!named)
            return std::nullopt;
        // A relative link text is joined to its own link's folder: "/a/b" naming "c" gives "/a/c".
        target = named->starts_with('/') ? *named : DirectoryOf(target) + '/' + *named;
    }
    errno = ELOOP;
    return std::nullopt;
}

std::string DirectoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A path such as "/x" has its only slash at 0, so its folder is "/", not an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
