// SPDX-License-Identifier: AGPL-3.0-or-later
// The agent in the user's session, with a stand-in for the dialog program:
// jobs kept while it was not running, and jobs one after the other.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using AgentTest = PrintingTest;

std::vector<std::string> ReceivedJobs(const ThrowawayUser& who) {
    std::vector<std::string> jobs;
    for (const std::string& name : FilesIn(who.Home() + "/received"))
        jobs.push_back(ReadTextFile(who.Home() + "/received/" + name));
    return jobs;
}

std::size_t Ends(const std::string& log) {
    std::size_t count = 0;
    for (auto at = log.find("end\n"); at != std::string::npos; at = log.find("end\n", at + 1))
        ++count;
    return count;
}

TEST_F(AgentTest, WithoutAnAgentTheJobWaitsAndTheAgentOffersItWhenItStarts) {
    const Ran lp = Print(*user, JobFile("waiting.ps", PostScriptJob(3, "x")), "Wartet noch");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); }));
    const auto waiting = FilesIn(user->Spool());
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_TRUE(waiting[0].ends_with(".job")) << waiting[0];
    EXPECT_EQ(Shell("stat -c %U:%a " + Quote(user->Spool()) + " " +
                    Quote(user->Spool() + "/" + waiting[0]))
                  .output,
              user->Name() + ":700\n" + user->Name() + ":600\n");

    auto agent = StartAgent(*user);
    ASSERT_TRUE(WaitFor([&] { return ReadTextFile(StandInLog(*user)).ends_with("end\n"); }));
    EXPECT_EQ(ReadTextFile(StandInLog(*user)), "start --title Wartet noch\nend\n");
    const auto jobs = ReceivedJobs(*user);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].find("(Page 3) show"), std::string::npos);
    EXPECT_TRUE(FilesIn(user->Spool()).empty());
}

TEST_F(AgentTest, JobsPrintedBackToBackOpenOneAfterTheOtherInOrder) {
    auto agent = StartAgent(*user);
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    for (const char* title : {"Erster", "Zweiter", "Dritter"})
        ASSERT_EQ(Print(*user, job, title).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return Ends(ReadTextFile(StandInLog(*user))) == 3; }));
    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); }));
    // Each stand-in ran to its end before the next started.
    EXPECT_EQ(ReadTextFile(StandInLog(*user)),
              "start --title Erster\nend\nstart --title Zweiter\nend\n"
              "start --title Dritter\nend\n");
    EXPECT_EQ(ReceivedJobs(*user).size(), 3u);
    EXPECT_TRUE(FilesIn(user->Spool()).empty());
    // The program's exit code came back to CUPS.
    EXPECT_NE(ReadTextFile(cups->Root() + "/log/error_log").find("The PDF was made."),
              std::string::npos);
}

}  // namespace
