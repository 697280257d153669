// SPDX-License-Identifier: AGPL-3.0-or-later
// What others may read of the files and folders the program creates.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/support/test_environment.h"

namespace {

TEST(FileModes, TemporaryFilesAreTheUsersAloneWhateverTheUmask) {
    // A umask of 0 strips nothing, so the 0600 below can only come from the creating call itself:
    // a file asked for as 0666 would show up here as 0666.
    const TempFolder dir;
    const ScopedUmask openToAll(0);
    const auto path = CreateUniqueFile(dir.path() + "/", "pdfmarks-", "");
    ASSERT_TRUE(path);
    EXPECT_EQ(FileMode(*path), 0600u);
}

TEST(FileModes, CreatedFoldersAreTheUsersAloneWhateverTheUmask) {
    const TempFolder dir;
    const ScopedUmask openToAll(0);
    ASSERT_TRUE(CreateFolder(dir.file("settings")));
    EXPECT_EQ(FileMode(dir.file("settings")), 0700u);
}

TEST(FileModes, MovedFilesGetTheModeOfANewFile) {
    for (const unsigned mask : {022u, 027u, 077u}) {
        const TempFolder dir;
        const ScopedUmask umask(mask);
        const auto path = CreateUniqueFile(dir.path() + "/", "part-", "");
        ASSERT_TRUE(path);
        ASSERT_TRUE(MoveFileNoReplace(*path, dir.file("done.pdf")));
        // The temporary file starts at 0600, so the move has to widen it: mask 022 gives 0644 and
        // 027 gives 0640. Under 077 the result is 0600 again.
        EXPECT_EQ(FileMode(dir.file("done.pdf")), 0666u & ~mask) << std::oct << mask;
    }
}

}  // namespace
