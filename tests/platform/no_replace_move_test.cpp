// SPDX-License-Identifier: AGPL-3.0-or-later
// Moving without replacing on file systems that lack rename-without-replace
// (NFS, CIFS, some FUSE) or hard links as well.
#include "platform/posix/no_replace_move.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/test_environment.h"

namespace {

// Fails the way a system call does, with -1 and the reason in errno. The error is a template
// argument, so each one yields a plain function whose address fits the call table.
template <int Error>
int Unsupported(const char*, const char*) {
    errno = Error;
    return -1;
}

// Puts the real calls back after each case.
class ScopedMoveCalls {
public:
    // Saves the current calls before installing the given ones. The destructor puts them back even
    // when a failed ASSERT leaves the test early.
    explicit ScopedMoveCalls(NoReplaceMoveCalls calls) : m_saved(g_noReplaceMoveCalls) {
        g_noReplaceMoveCalls = calls;
    }
    // A copy would put the saved calls back when it ended, while the original was still in use.
    ScopedMoveCalls(const ScopedMoveCalls&) = delete;
    ScopedMoveCalls& operator=(const ScopedMoveCalls&) = delete;
    ~ScopedMoveCalls() { g_noReplaceMoveCalls = m_saved; }

private:
    NoReplaceMoveCalls m_saved;
};

struct FileSystemCase {
    const char* name;
    NoReplaceMoveCalls calls;
};

std::vector<FileSystemCase> FileSystems() {
    // Rows are built from the calls in force now, so this must run while no ScopedMoveCalls is
    // alive. The range-for loops below evaluate it once, before their first pass.
    const NoReplaceMoveCalls real = g_noReplaceMoveCalls;
    return {
        {"local", real},
        {"no rename-without-replace (EINVAL)", {Unsupported<EINVAL>, real.hardLink}},
        {"no rename-without-replace (ENOSYS)", {Unsupported<ENOSYS>, real.hardLink}},
        {"no hard links either", {Unsupported<EINVAL>, Unsupported<EPERM>}},
    };
}

TEST(MoveFileNoReplace, MovesToAFreeNameOnEveryFileSystem) {
    for (const auto& fileSystem : FileSystems()) {
        const TempFolder dir;
        // Lives for one pass, so each file system starts from the real calls again.
        const ScopedMoveCalls calls(fileSystem.calls);
        WriteTextFile(dir.file("partial"), "pdf");
        ASSERT_TRUE(MoveFileNoReplace(dir.file("partial"), dir.file("Report.pdf")))
            << fileSystem.name;
        EXPECT_EQ(ReadTextFile(dir.file("Report.pdf")), "pdf") << fileSystem.name;
        EXPECT_FALSE(PathExists(dir.file("partial"))) << fileSystem.name;
    }
}

TEST(MoveFileNoReplace, NeverOverwritesOnAnyFileSystem) {
    for (const auto& fileSystem : FileSystems()) {
        const TempFolder dir;
        const ScopedMoveCalls calls(fileSystem.calls);
        WriteTextFile(dir.file("partial"), "pdf");
        WriteTextFile(dir.file("Report.pdf"), "the user's");
        const FileOutcome moved = MoveFileNoReplace(dir.file("partial"), dir.file("Report.pdf"));
        EXPECT_FALSE(moved) << fileSystem.name;
        // Whichever way it tried last, the user hears the system's own reason.
        EXPECT_EQ(moved.reason(), std::strerror(EEXIST)) << fileSystem.name;
        EXPECT_EQ(ReadTextFile(dir.file("Report.pdf")), "the user's") << fileSystem.name;
        EXPECT_EQ(ReadTextFile(dir.file("partial")), "pdf") << fileSystem.name;
    }
}

TEST(MoveFileNoReplace, AFailureOtherThanAMissingFeatureIsNoMove) {
    const TempFolder dir;
    const NoReplaceMoveCalls real = g_noReplaceMoveCalls;
    // The hard link call stays real, so wrongly falling back to it after EIO would succeed and
    // leave a Report.pdf, which the checks below would catch.
    const ScopedMoveCalls calls({Unsupported<EIO>, real.hardLink});
    WriteTextFile(dir.file("partial"), "pdf");
    const FileOutcome moved = MoveFileNoReplace(dir.file("partial"), dir.file("Report.pdf"));
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.reason(), std::strerror(EIO));
    EXPECT_FALSE(PathExists(dir.file("Report.pdf")));
    EXPECT_EQ(ReadTextFile(dir.file("partial")), "pdf");
}

}  // namespace
