// SPDX-License-Identifier: AGPL-3.0-or-later
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/file_system.h"
#include "tests/support/test_environment.h"

namespace {

// Runs IsFileInUse against a small file that SetUp creates anew for each test. A path that cannot
// be opened for writing counts as in use, and so does a file locked through flock or fcntl, until
// that lock is gone.
class FileInUseTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(path) << "pdf"; }
    TempFolder dir;
    // Members initialize in declaration order, so dir must stay above path.
    const std::string path = dir.file("target.pdf");
};

TEST_F(FileInUseTest, FreeFileAndFilesThatCannotBeOpened) {
    EXPECT_FALSE(IsFileInUse(path));
    EXPECT_TRUE(IsFileInUse(dir.file("missing.pdf")));
    EXPECT_TRUE(IsFileInUse(dir.path()));  // a folder cannot be opened for writing
}

TEST_F(FileInUseTest, WholeFileLockOfAnotherDescriptor) {
    // A flock lock belongs to the open file description, so a second open conflicts even within
    // one process.
    const int holder = ::open(path.c_str(), O_RDWR);
    ASSERT_EQ(::flock(holder, LOCK_SH), 0);
    EXPECT_TRUE(IsFileInUse(path));
    ::close(holder);
    EXPECT_FALSE(IsFileInUse(path));
}

TEST_F(FileInUseTest, RecordLockHeldByAnotherProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Record locks never conflict within the process that owns them, so a child has to hold this
    // one.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        // A zero l_start and l_len cover the whole file, however long it grows.
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        ::fcntl(fd, F_SETLK, &lock);
        char c = 'x';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    // Blocks until the child has made its fcntl call; without this the check could run before the
    // lock exists.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_TRUE(IsFileInUse(path));
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(IsFileInUse(path));
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
