// SPDX-License-Identifier: MIT
// Saving over what is already there: links, special files, owners, attributes, killed and failing
// saves, over real files in a temporary folder.
#include "core/save/SafeSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The unprivileged account that the tests needing another user switch to.
constexpr uid_t kNobody = 65534;

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "voduvi-save-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string At(const std::string& name) const { return (m_dir / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(At(name), std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(At(name), std::ios::binary);
        if (!in)
            return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    struct stat Lstat(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::lstat(At(name).c_str(), &info), 0) << name;
        return info;
    }

    // What SaveTextFile raised, or "" when it succeeded.
    static std::string SaveError(const std::string& path, std::string_view text) {
        try {
            SaveTextFile(path, text);
        } catch (const EStreamError& error) {
            return error.Message();
        }
        return "";
    }

    // Runs save in a child process and returns its wait status.
    static int InChild(const std::function<int()>& save) {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(save());
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // Saves text to path in a child process whose writes the file-size limit's signal ends at 1 MiB.
    static void SaveKilledAtOneMiB(const std::string& path, const std::string& text) {
        const int status = InChild([&] {
            rlimit none{0, 0}, limit{1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_CORE, &none);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_DFL);
            SaveError(path, text);
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    }

    fs::path m_dir;
};

bool IsRoot() {
    return ::geteuid() == 0;
}

TEST_F(SafeSave, SymbolicLinksStayAndTheFileTheyNameGetsTheText) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it names
        std::string saved;                                      // what the save is given
        std::string written;                                    // the file that must get the text
    } cases[] = {
        {"dangling link, relative", {{"link.txt", "made.txt"}}, "link.txt", "made.txt"},
        {"relative to the link's folder, not ours", {{"sub/link.txt", "../made.txt"}}, "sub/link.txt", "made.txt"},
        {"a chain of dangling links", {{"a", "sub/b"}, {"sub/b", "c"}}, "a", "sub/c"},
        {"absolute link", {{"link.txt", "ABS/made.txt"}}, "link.txt", "made.txt"},
        {"link to an existing file", {{"link.txt", "made.txt"}}, "link.txt", "made.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(m_dir / "sub");
        if (c.name == "link to an existing file"s)
            Write("made.txt", "old");
        for (const auto& [link, named] : c.links) {
            const std::string target = named.starts_with("ABS/") ? At(named.substr(4)) : named;
            ASSERT_EQ(::symlink(target.c_str(), At(link).c_str()), 0);
        }
        ASSERT_EQ(SaveError(At(c.saved), "text"), "");
        EXPECT_EQ(Read(c.written), "text");
        for (const auto& link : c.links)
            EXPECT_TRUE(S_ISLNK(Lstat(link.first).st_mode)) << link.first;
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
}

TEST_F(SafeSave, LinksGoingRoundAreReportedAndStay) {
    ASSERT_EQ(::symlink("b", At("a").c_str()), 0);
    ASSERT_EQ(::symlink("a", At("b").c_str()), 0);
    EXPECT_EQ(SaveError(At("a"), "text"), "Cannot create file \"" + At("a") + "\". Too many levels of symbolic links");
    EXPECT_TRUE(S_ISLNK(Lstat("a").st_mode));
    EXPECT_TRUE(S_ISLNK(Lstat("b").st_mode));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SafeSave, EveryHardLinkSeesTheNewText) {
    Write("one.txt", "old text");
    ASSERT_EQ(::chmod(At("one.txt").c_str(), 0640), 0);
    ASSERT_EQ(::link(At("one.txt").c_str(), At("two.txt").c_str()), 0);
    const ino_t inode = Lstat("one.txt").st_ino;
    ASSERT_EQ(SaveError(At("one.txt"), "new"), "");
    EXPECT_EQ(Read("one.txt"), "new");
    EXPECT_EQ(Read("two.txt"), "new");
    EXPECT_EQ(Lstat("one.txt").st_ino, inode);
    EXPECT_EQ(Lstat("one.txt").st_nlink, 2u);
    EXPECT_EQ(Lstat("one.txt").st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"one.txt", "two.txt"}));
}

TEST_F(SafeSave, ExtendedAttributesAreKept) {
    Write("tagged.txt", "old");
    const std::string value = "from the file manager";
    if (::setxattr(At("tagged.txt").c_str(), "user.voduvi.note", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    ASSERT_EQ(SaveError(At("tagged.txt"), "new"), "");
    EXPECT_EQ(Read("tagged.txt"), "new");
    char got[64] = {};
    ASSERT_EQ(::getxattr(At("tagged.txt").c_str(), "user.voduvi.note", got, sizeof got),
              static_cast<ssize_t>(value.size()));
    EXPECT_EQ(std::string(got), value);
    EXPECT_EQ(Entries(), std::vector<std::string>{"tagged.txt"});
}

// Needs root: chown to another owner.
TEST_F(SafeSave, OwnerAndGroupAreKeptWhereTheSaverMayGiveThem) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to give a file another owner";
    Write("theirs.txt", "old");
    ASSERT_EQ(::chown(At("theirs.txt").c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(At("theirs.txt").c_str(), 0604), 0);
    ASSERT_EQ(SaveError(At("theirs.txt"), "new"), "");
    EXPECT_EQ(Read("theirs.txt"), "new");
    EXPECT_EQ(Lstat("theirs.txt").st_uid, 1234u);
    EXPECT_EQ(Lstat("theirs.txt").st_gid, 5678u);
    EXPECT_EQ(Lstat("theirs.txt").st_mode & 07777, 0604u);
}

// Needs root: to switch to another user, in whose folder a file stays as root made it. Either the
// file is root's and only group-writable (the user may write it but give no new file root as its
// owner) or it is the user's own with an attribute that only root may set (security.*).
TEST_F(SafeSave, AFileThatANewOneCannotStandInForIsWrittenInPlace) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to save as another user";
    ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0);
    ASSERT_EQ(::chown(m_dir.c_str(), kNobody, kNobody), 0);
    const struct {
        const char* name;
        uid_t owner;
        const char* attribute;
    } cases[] = {
        {"root's file", 0, nullptr},
        {"an attribute the user cannot set", kNobody, "security.voduvi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("shared.txt", "the old text");
        ASSERT_EQ(::chown(At("shared.txt").c_str(), c.owner, kNobody), 0);
        ASSERT_EQ(::chmod(At("shared.txt").c_str(), 0664), 0);
        if (c.attribute != nullptr && ::setxattr(At("shared.txt").c_str(), c.attribute, "x", 1, 0) != 0)
            GTEST_SKIP() << "security attributes cannot be set here";
        const std::string path = At("shared.txt");
        const int status = InChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return 2;
            return SaveError(path, "nobody's new text").empty() ? 0 : 1;
        });
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(Read("shared.txt"), "nobody's new text");
        EXPECT_EQ(Lstat("shared.txt").st_uid, c.owner);
        EXPECT_EQ(Lstat("shared.txt").st_gid, kNobody);
        EXPECT_EQ(Lstat("shared.txt").st_mode & 07777, 0664u);
        if (c.attribute != nullptr) {
            EXPECT_EQ(::getxattr(At("shared.txt").c_str(), c.attribute, nullptr, 0), 1);
        }
        EXPECT_EQ(Entries(), std::vector<std::string>{"shared.txt"});
        fs::remove(At("shared.txt"));
    }
}

// The file-size limit stops a write as a full disk would; SIGXFSZ is ignored meanwhile so that the
// write fails instead of ending the test.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

TEST_F(SafeSave, AFailingInPlaceWriteLeavesTheOldTextWhole) {
    const struct {
        const char* name;
        std::string old;
        std::string error;
    } cases[] = {
        // The text passes the limit half-way: written, then the old text put back.
        {"the writing fails", std::string(3000, 'o'), "Stream write error"},
        // The old text itself passes it: its copy aside fails, and nothing is written.
        {"the copy aside fails", std::string(6000, 'o'), "Cannot create file \"PATH\". File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("one.txt", c.old);
        ASSERT_EQ(::link(At("one.txt").c_str(), At("two.txt").c_str()), 0);
        std::string error;
        {
            const FileSizeLimit limit(4096);
            error = SaveError(At("one.txt"), std::string(100000, 'n'));
        }
        std::string expected = c.error;
        if (const auto at = expected.find("PATH"); at != std::string::npos)
            expected.replace(at, 4, At("one.txt"));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(Read("one.txt"), c.old);
        EXPECT_EQ(Read("two.txt"), c.old);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"one.txt", "two.txt"}));
        ASSERT_EQ(SaveError(At("one.txt"), "saved once there is room"), "");
        EXPECT_EQ(Read("two.txt"), "saved once there is room");
        fs::remove(At("one.txt"));
        fs::remove(At("two.txt"));
    }
}

// A save the user stops half-way leaves every kind of file as it was, and nothing beside it; the
// next save goes through.
TEST_F(SafeSave, AStoppedSaveLeavesTheFileAsItWas) {
    const std::string text(9 << 20, 'n');
    const struct {
        const char* name;
        const char* old; // null: no file yet
        bool hardLink;   // written in place, after its old text is copied aside
    } cases[] = {
        {"a new file", nullptr, false},
        {"a replaced file", "the old text", false},
        {"a file written in place", "the old text", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.old != nullptr)
            Write("one.txt", c.old);
        if (c.hardLink) {
            ASSERT_EQ(::link(At("one.txt").c_str(), At("two.txt").c_str()), 0);
        }
        const std::vector<std::string> before = Entries();
        std::vector<std::size_t> asked;
        // Stopped once some of the text is written.
        EXPECT_FALSE(SaveTextFile(At("one.txt"), text, [&](std::size_t written) {
            asked.push_back(written);
            return written == 0;
        }));
        EXPECT_EQ(asked, (std::vector<std::size_t>{0, 4 << 20}));
        EXPECT_EQ(Read("one.txt"), c.old != nullptr ? c.old : "<missing>");
        EXPECT_EQ(Entries(), before);

        EXPECT_TRUE(SaveTextFile(At("one.txt"), text, [](std::size_t) { return true; }));
        EXPECT_TRUE(Read("one.txt") == text);
        EXPECT_EQ(Read(c.hardLink ? "two.txt" : "one.txt").size(), text.size());
        fs::remove(At("one.txt"));
        fs::remove(At("two.txt"));
    }
}

TEST_F(SafeSave, AFifoIsWrittenIntoWhenSomeoneReadsIt) {
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    // Opened for reading and writing, the reader's end is there at once and never sees an end.
    const int reader = ::open(At("pipe").c_str(), O_RDWR);
    ASSERT_GE(reader, 0);
    const std::string text(1 << 20, 'p');
    std::string received;
    std::atomic<bool> saved = false;
    // Reads until the save has returned and the FIFO is empty.
    std::thread reading([&] {
        char buffer[65536];
        for (;;) {
            // Asked before the FIFO is found empty: what was written before it is then in there.
            const bool finished = saved;
            pollfd ready{reader, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) {
                if (finished)
                    break;
                continue;
            }
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, static_cast<std::size_t>(n));
        }
    });
    EXPECT_EQ(SaveError(At("pipe"), text), "");
    saved = true;
    reading.join();
    ::close(reader);
    EXPECT_EQ(received, text);
    EXPECT_TRUE(S_ISFIFO(Lstat("pipe").st_mode));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

TEST_F(SafeSave, SpecialFilesAreNeverReplaced) {
    ASSERT_EQ(::mkfifo(At("unread").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = At("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const char* name;
        std::string reason;
        mode_t type;
    };
    std::vector<Case> cases = {
        {"unread", "No such device or address", S_IFIFO},
        {"socket", "Operation not supported", S_IFSOCK},
    };
    // Needs root: mknod. A node of the first loop disk, which need not exist to be refused.
    if (IsRoot() && ::mknod(At("disk").c_str(), S_IFBLK | 0660, makedev(7, 0)) == 0)
        cases.push_back({"disk", "Operation not supported", S_IFBLK});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaveError(At(c.name), "text"), "Cannot create file \"" + At(c.name) + "\". " + c.reason);
        EXPECT_EQ(Lstat(c.name).st_mode & S_IFMT, c.type);
    }
    ::close(sock);
    EXPECT_EQ(Entries().size(), cases.size());
}

// Needs root: mknod. A copy of /dev/null and of /dev/full in the test's folder.
TEST_F(SafeSave, ACharacterDeviceIsWrittenInto) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make device nodes";
    if (::mknod(At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(At("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_EQ(SaveError(At("null"), "text"), "");
    EXPECT_EQ(SaveError(At("full"), "text"), "Stream write error");
    EXPECT_TRUE(S_ISCHR(Lstat("null").st_mode));
    EXPECT_TRUE(S_ISCHR(Lstat("full").st_mode));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(SafeSave, AReaderThatLeavesIsAWriteErrorNotTheEnd) {
    ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    const int reader = ::open(At("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Leaves once the save has begun to write: more than the FIFO holds is still to come.
    std::atomic<bool> saved = false;
    std::thread leaver([&] {
        for (int held = 0; ::ioctl(reader, FIONREAD, &held) == 0 && held == 0 && !saved;)
            ::usleep(1000);
        ::close(reader);
    });
    // More than the FIFO holds, so the write waits for the reader, which goes away instead.
    const std::string error = SaveError(At("pipe"), std::string(4 << 20, 'x'));
    saved = true;
    leaver.join();
    EXPECT_EQ(error, "Stream write error");
    EXPECT_TRUE(S_ISFIFO(Lstat("pipe").st_mode));
}

// The save of a child process is ended by the file-size limit's signal half-way through its text.
TEST_F(SafeSave, AKilledSaveLeavesARecognisableFileThatTheNextSaveRemoves) {
    Write("big.txt", "old");
    const std::string path = At("big.txt");
    ASSERT_NO_FATAL_FAILURE(SaveKilledAtOneMiB(path, std::string(8 << 20, 'b')));
    EXPECT_EQ(Read("big.txt"), "old");
    const std::vector<std::string> left = Entries();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(left[0].starts_with(".big.txt.voduvi-save-")) << left[0];
    EXPECT_EQ(left[0].size(), ".big.txt.voduvi-save-XXXXXX"s.size());

    ASSERT_EQ(SaveError(At("other.txt"), "other"), "");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"big.txt", "other.txt"}));
}

// A hard-linked file is written in place after a copy of its old text is set aside; the file-size
// limit's signal ends the child's save half-way through that copy. The unfinished copy must not
// pass for a backup, and the next save removes it.
TEST_F(SafeSave, ASaveKilledWhileCopyingTheOldTextAsideLeavesNoBackupThatIsNotWhole) {
    const std::string old(2 << 20, 'o');
    Write("big.txt", old);
    ASSERT_EQ(::link(At("big.txt").c_str(), At("link.txt").c_str()), 0);
    const std::string path = At("big.txt");
    ASSERT_NO_FATAL_FAILURE(SaveKilledAtOneMiB(path, "new"));
    EXPECT_EQ(Read("big.txt"), old);
    const std::vector<std::string> left = Entries();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_TRUE(left[0].starts_with(".big.txt.voduvi-save-")) << left[0];
    EXPECT_EQ(Lstat(left[0]).st_size, 1 << 20) << "the copy was cut short";

    ASSERT_EQ(SaveError(At("big.txt"), "saved"), "");
    EXPECT_EQ(Read("link.txt"), "saved");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"big.txt", "link.txt"}));
}

TEST_F(SafeSave, OnlyStaleTemporariesOfThisUserAreRemoved) {
    const std::vector<std::string> spared = {
        ".held.txt.voduvi-save-aaaaaa",   // a save in progress holds its lock
        ".fresh.txt.voduvi-save-bbbbbb",  // just created, empty, not yet locked
        ".linked.txt.voduvi-save-cccccc", // another link to it
        ".x.txt.voduvi-backup-dddddd",    // a backup may be the only whole copy of a file
        "x.txt.voduvi-save-eeeeee",       // not hidden: not ours
        ".x.txt.voduvi-save-ffff",        // the random part too short
        ".x.txt.voduvi-save-gggggg.txt",  // more after it
        "hardlink",
    };
    Write(".stale.txt.voduvi-save-zzzzzz", "a killed save's text");
    Write(".empty.txt.voduvi-save-yyyyyy", "");
    const timespec longAgo[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, At(".empty.txt.voduvi-save-yyyyyy").c_str(), longAgo, 0), 0);
    for (const std::string& name : spared)
        if (name != "hardlink")
            Write(name, "text");
    ASSERT_EQ(::link(At(".linked.txt.voduvi-save-cccccc").c_str(), At("hardlink").c_str()), 0);
    Write(".fresh.txt.voduvi-save-bbbbbb", "");
    const int held = ::open(At(".held.txt.voduvi-save-aaaaaa").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::vector<std::string> expected = spared;
    // Needs root: a stale-looking file of another owner.
    if (IsRoot()) {
        Write(".theirs.txt.voduvi-save-tttttt", "text");
        ASSERT_EQ(::chown(At(".theirs.txt.voduvi-save-tttttt").c_str(), 1234, 1234), 0);
        expected.push_back(".theirs.txt.voduvi-save-tttttt");
    }

    ASSERT_EQ(SaveError(At("saved.txt"), "text"), "");
    ::close(held);
    expected.push_back("saved.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

TEST_F(SafeSave, LongNamesGetTemporariesThatFit) {
    // 250 bytes of two-byte characters: with the temporary's dot and marks the name passes 255 bytes.
    std::string name;
    while (name.size() < 246)
        name += "ж";
    name += ".txt";
    Write(name, "old");
    ASSERT_EQ(SaveError(At(name), "replaced"), "");
    EXPECT_EQ(Read(name), "replaced");
    ASSERT_EQ(::link(At(name).c_str(), At("link").c_str()), 0);
    ASSERT_EQ(SaveError(At(name), "in place"), "");
    EXPECT_EQ(Read("link"), "in place");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link", name}));
}

} // namespace
