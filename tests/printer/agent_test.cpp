// SPDX-License-Identifier: AGPL-3.0-or-later
// The agent in the user's session, with a stand-in for the dialog program:
// jobs kept while it was not running, jobs one after the other, and what
// CUPS shows meanwhile and at the end.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using AgentTest = PrintingTest;

constexpr const char* kMade = "The PDF was made.";
constexpr const char* kNoPdf = "The job was cut short; no PDF was made.";

std::vector<std::string> ReceivedJobs(const ThrowawayUser& who) {
    std::vector<std::string> jobs;
    for (const std::string& name : FilesIn(who.Home() + "/received"))
        jobs.push_back(ReadTextFile(who.Home() + "/received/" + name));
    return jobs;
}

constexpr const char* kWaiting =
    "The job was kept for Scrivanto, which was not running in its user's session.";
constexpr const char* kAnswering = "The job was handed to Scrivanto in its user's session.";

// Nothing of a job is left in the user's folders once CUPS has its end.
void ExpectNothingLeft(const ThrowawayUser& who) {
    EXPECT_TRUE(FilesIn(who.Spool()).empty()) << ::testing::PrintToString(FilesIn(who.Spool()));
    for (const std::string& name : FilesIn(who.StateFolder()))
        EXPECT_FALSE(name.ends_with(".outcome")) << name;
}

TEST_F(AgentTest, WithoutAnAgentTheJobIsHeldAndTheAgentOffersItWhenItStarts) {
    const Ran lp = Print(*user, JobFile("waiting.ps", PostScriptJob(3, "x")), "Wartet noch");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = RequestId(lp);
    ASSERT_TRUE(WaitFor([&] { return cups->JobIs(id, "pending-held", kWaiting); }))
        << cups->StatusOf(id).state << ": " << cups->StatusOf(id).message << cups->JobLog();
    EXPECT_EQ(cups->StatusOf(id).message, kWaiting);
    // Held jobs leave the queue to others.
    EXPECT_TRUE(cups->Idle());
    const auto waiting = FilesIn(user->Spool());
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_TRUE(waiting[0].ends_with("-" + id + ".job")) << waiting[0];
    EXPECT_EQ(Shell("stat -c %U:%a " + Quote(user->Spool()) + " " +
                    Quote(user->Spool() + "/" + waiting[0]))
                  .output,
              user->Name() + ":700\n" + user->Name() + ":600\n");

    auto agent = StartAgent(*user);
    ASSERT_TRUE(WaitFor([&] { return cups->JobIs(id, "completed", kMade); })) << cups->JobLog();
    EXPECT_EQ(ReadTextFile(StandInLog(*user)), "start --end-mark-fd 3 --title Wartet noch\nend\n");
    const auto jobs = ReceivedJobs(*user);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_NE(jobs[0].find("(Page 3) show"), std::string::npos);
    ExpectNothingLeft(*user);
}

TEST_F(AgentTest, AJobCancelledWhileItWaitedIsNeverOffered) {
    const Ran lp = Print(*user, JobFile("unwanted.ps", PostScriptJob(1, "x")), "Nicht mehr");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = RequestId(lp);
    ASSERT_TRUE(WaitFor([&] { return cups->JobIs(id, "pending-held", kWaiting); }));
    const Ran cancel = Shell(user->As() + cups->Client() + "cancel " + id);
    ASSERT_EQ(cancel.exitCode, 0) << cancel.output;

    auto agent = StartAgent(*user);
    EXPECT_TRUE(WaitFor([&] { return FilesIn(user->Spool()).empty(); }));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(ReadTextFile(StandInLog(*user)), "");
    EXPECT_EQ(cups->StatusOf(id).state, "canceled");
    // Its message stays with it: it must not claim that the job still waits.
    EXPECT_EQ(cups->StatusOf(id).message.find("waits"), std::string::npos)
        << cups->StatusOf(id).message;
}

// The agent asks the scheduler before it offers a kept job. One that does
// not answer leaves the job kept and unoffered, as it may have been
// cancelled meanwhile, and the agent says so.
TEST_F(AgentTest, AJobIsNotOfferedWhileTheSchedulerCannotTellThatItIsStillWanted) {
    const Ran lp = Print(*user, JobFile("unwanted.ps", PostScriptJob(1, "x")), "Abgesagt");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = RequestId(lp);
    ASSERT_TRUE(WaitFor([&] { return cups->JobIs(id, "pending-held", kWaiting); }));
    ASSERT_EQ(Shell(user->As() + cups->Client() + "cancel " + id).exitCode, 0);
    const std::string silent = cups->Root() + "/silent.sock";
    Background listener(Quote(SOCKET_LISTENER) + " " + Quote(silent) + " /dev/null",
                        cups->Root() + "/log/silent");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(silent); }));
    struct Case {
        const char* name;
        std::string server;
    } cases[] = {
        {"nothing listens", cups->Root() + "/nobody.sock"},
        {"it takes requests and never answers", silent},
    };
    for (const Case& c : cases) {
        auto agent = StartAgentCommand(*user, "env CUPS_SERVER=" + Quote(c.server) + " " +
                                                  Quote(SCRIVANTO_AGENT) + " --program " +
                                                  Quote(StandInProgram(*user)));
        EXPECT_TRUE(WaitFor(
            [&] { return AgentLog(*user).find("does not answer") != std::string::npos; }, 90))
            << c.name << ": " << AgentLog(*user);
        EXPECT_EQ(ReadTextFile(StandInLog(*user)), "") << c.name;
        EXPECT_EQ(FilesIn(user->Spool()).size(), 1u) << c.name;
        agent->Stop();
        std::filesystem::remove(cups->Root() + "/log/agent-" + user->Name());
    }
    // Once the scheduler answers, the cancelled job goes unoffered.
    auto agent = StartAgent(*user);
    EXPECT_TRUE(WaitFor([&] { return FilesIn(user->Spool()).empty(); }));
    EXPECT_EQ(ReadTextFile(StandInLog(*user)), "");
}

TEST_F(AgentTest, JobsPrintedBackToBackOpenOneAfterTheOtherInOrderAndEndAsTheProgramSays) {
    // The third is cancelled in its dialog; the fourth fails at once, before
    // its backend has even ended.
    auto agent = StartAgent(*user,
                            "case \"$*\" in *Vierter*) exit 1;; esac\n"
                            "cat > /dev/null\nsleep 1\n"
                            "case \"$*\" in *Dritter*) echo end >> \"$log\"; exit 4;; esac");
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    std::vector<std::string> ids;
    for (const char* title : {"Erster", "Zweiter", "Dritter", "Vierter"}) {
        const Ran lp = Print(*user, job, title);
        ASSERT_EQ(lp.exitCode, 0) << lp.output;
        ids.push_back(RequestId(lp));
    }
    ASSERT_TRUE(WaitFor([&] {
        return cups->JobIs(ids[0], "completed", kMade) && cups->JobIs(ids[1], "completed", kMade) &&
               cups->JobIs(ids[2], "canceled", "The PDF was cancelled in the dialog.") &&
               cups->JobIs(ids[3], "aborted", "Scrivanto could not make the PDF (exit code 1).");
    })) << cups->JobLog();
    // Each stand-in ran to its end before the next started.
    EXPECT_EQ(ReadTextFile(StandInLog(*user)),
              "start --end-mark-fd 3 --title Erster\nend\n"
              "start --end-mark-fd 3 --title Zweiter\nend\n"
              "start --end-mark-fd 3 --title Dritter\nend\n"
              "start --end-mark-fd 3 --title Vierter\n");
    ExpectNothingLeft(*user);
}

TEST_F(AgentTest, OneUsersOpenDialogDoesNotHoldAnotherUsersJob) {
    ThrowawayUser other(cups->Root() + "/home", "b");
    // The first user's dialog stands until the test answers it.
    const std::string answer = user->Home() + "/answer";
    auto standing = StartAgent(
        *user, "cat > /dev/null\nwhile [ ! -e " + Quote(answer) + " ]; do sleep 0.1; done");
    auto agent = StartAgent(other);
    const Ran first = Print(*user, JobFile("first.ps", PostScriptJob(1, "x")), "Offen");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(WaitFor([&] { return !ReadTextFile(StandInLog(*user)).empty(); }));
    const Ran second = Print(other, JobFile("second.ps", PostScriptJob(1, "y")), "Отчёты 2026");
    ASSERT_EQ(second.exitCode, 0) << second.output;

    EXPECT_TRUE(WaitFor([&] { return cups->JobIs(RequestId(second), "completed", kMade); }))
        << cups->JobLog();
    const JobStatus open = cups->StatusOf(RequestId(first));
    EXPECT_EQ(open.state, "pending-held");
    EXPECT_EQ(open.message, kAnswering);
    const Ran lpstat = Shell(cups->Client() + "lpstat -l -o");
    EXPECT_NE(lpstat.output.find(kAnswering), std::string::npos) << lpstat.output;

    WriteTextFile(answer, "");
    EXPECT_TRUE(WaitFor([&] { return cups->JobIs(RequestId(first), "completed", kMade); }))
        << cups->JobLog();
}

TEST_F(AgentTest, AnAgentKilledMidJobEndsItsProgramAndTheJobEndsWithoutAPdfOnce) {
    // A dialog still open, with most of a large job not read yet.
    const std::string pidFile = user->Home() + "/program.pid";
    auto agent = StartAgent(*user, "echo $$ > " + Quote(pidFile) + "\nexec sleep 600");
    const Ran lp = Print(*user, JobFile("big.ps", PostScriptJob(400, "big", 4 * 1024 * 1024)),
                         "Abgeschnitten");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = RequestId(lp);
    ASSERT_TRUE(WaitFor([&] { return !ReadTextFile(pidFile).empty(); })) << cups->JobLog();
    const pid_t program = std::stoi(ReadTextFile(pidFile));

    agent->Stop(SIGKILL);
    EXPECT_TRUE(WaitFor([&] { return ::kill(program, 0) != 0; }, 10))
        << "the program outlived its agent";
    EXPECT_TRUE(cups->JobIs(id, "pending-held", kAnswering)) << cups->StatusOf(id).message;

    agent = StartAgent(*user);
    EXPECT_TRUE(WaitFor([&] { return cups->JobIs(id, "canceled", kNoPdf); }))
        << cups->StatusOf(id).state << ": " << cups->StatusOf(id).message << cups->JobLog();
    EXPECT_EQ(cups->StatusOf(id).message, kNoPdf);
    // Run once, never offered again.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(CountOf(ReadTextFile(StandInLog(*user)), "start"), 1u);
    ExpectNothingLeft(*user);
}

TEST_F(AgentTest, RestartingTheAgentWhileJobsPrintRunsEachJobOnce) {
    const std::string job = JobFile("job.ps", PostScriptJob(2, "x"));
    std::vector<std::string> ids;
    for (int i = 0; i < 8; ++i) {
        const Ran lp = Print(*user, job, "Job " + std::to_string(i));
        ASSERT_EQ(lp.exitCode, 0) << lp.output;
        ids.push_back(RequestId(lp));
    }
    // Killed at ever other moments of its runs.
    for (int round = 0; round < 12; ++round) {
        auto agent = StartAgent(*user);
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + 170 * (round % 5)));
        agent->Stop(SIGKILL);
    }
    auto agent = StartAgent(*user);
    for (const std::string& id : ids) {
        EXPECT_TRUE(WaitFor([&] {
            return cups->JobIs(id, "completed", kMade) || cups->JobIs(id, "canceled", kNoPdf);
        })) << id
            << ": " << cups->StatusOf(id).message;
    }
    // A job claimed by an agent killed before its program started never
    // runs: that is its honest end, not a second run.
    const std::string log = ReadTextFile(StandInLog(*user));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::size_t runs = CountOf(log, "--title Job " + std::to_string(i) + "\n");
        EXPECT_LE(runs, 1u) << i << ":\n" << log;
        if (runs == 0) {
            EXPECT_TRUE(cups->JobIs(ids[i], "canceled", kNoPdf)) << i;
        }
    }
    ExpectNothingLeft(*user);
}

// The server setting makes "Scrivanto" a class of queues: the released job
// may run on another member than the one that held it, and ends the same.
TEST_F(AgentTest, AJobPrintedToTheClassEndsAsItsProgramSays) {
    ASSERT_EQ(Kestrum(*cups, "remove").exitCode, 0);
    const Ran install = Kestrum(*cups, std::string("install --server --ppd ") + SCRIVANTO_PPD_FILE);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    auto agent = StartAgent(*user);
    std::vector<std::string> ids;
    for (const char* title : {"Klasse eins", "Klasse zwei"}) {
        const Ran lp = Print(*user, JobFile("job.ps", PostScriptJob(1, "x")), title);
        ASSERT_EQ(lp.exitCode, 0) << lp.output;
        ids.push_back(RequestId(lp));
    }
    for (const std::string& id : ids)
        EXPECT_TRUE(WaitFor([&] { return cups->JobIs(id, "completed", kMade); }))
            << id << cups->JobLog();
    EXPECT_EQ(CountOf(ReadTextFile(StandInLog(*user)), "end\n"), 2u);
    ExpectNothingLeft(*user);
}

}  // namespace
