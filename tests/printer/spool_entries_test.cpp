// SPDX-License-Identifier: AGPL-3.0-or-later
// Names in a user's spool: the CUPS job id is read back from them, never
// from the folders above, and a job is found at every stage the agent
// gives it.
#include <gtest/gtest.h>

#include "printer/spool_entries.h"
#include "tests/support/test_environment.h"

namespace {

TEST(SpoolEntries, TheJobIdComesFromTheEntrysOwnName) {
    const struct {
        std::string path;
        std::string id;
    } cases[] = {
        {"/home/José/spool/00000000000000000012-345.job", "345"},
        {"/home/José/spool/00000000000000000012-345.running", "345"},
        {"/home/Отчёты-2026/spool/00000000000000000012-7.job", "7"},
        // A folder's dash is not the entry's.
        {"/home/Отчёты-2026/spool/plain.job", ""},
        {"/home/x/spool/00000000000000000012-12a.job", ""},
        {"/home/x/spool/00000000000000000012-.job", ""},
        {"/home/x/spool/00000000000000000012-99999999999.job", ""},
        {"00000000000000000012-5.job", "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(JobIdOf(c.path), c.id) << c.path;
}

TEST(SpoolEntries, AJobIsFoundWaitingOrRunningAndListedInArrivalOrder) {
    TempFolder spool;
    const std::string first = spool.path() + "/" + NewSpoolName("41");
    const std::string second = spool.path() + "/" + NewSpoolName("40");
    for (const std::string& path : {second + ".job", first + ".running", first + ".part"})
        WriteTextFile(path, "");
    // Printed first, sorted first, although its job id is higher.
    EXPECT_EQ(SpoolEntries(spool.path(), kWaitingJob), std::vector{second + ".job"});
    EXPECT_TRUE(SpoolHolds(spool.path(), "41"));
    EXPECT_TRUE(SpoolHolds(spool.path(), "40"));
    EXPECT_FALSE(SpoolHolds(spool.path(), "4"));
    EXPECT_LT(first, second);
}

}  // namespace
