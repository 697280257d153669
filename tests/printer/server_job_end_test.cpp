// SPDX-License-Identifier: AGPL-3.0-or-later
// A job that fails on a print server ends there, once: it never moves on
// from queue to queue of the class, never runs past the printer's limits,
// and never keeps another user's job waiting.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

// The server setting on the plain queue that `kestrum install` makes.
class ServerQueueTest : public ServerPrintingTest {
protected:
    std::string MoreSettings() const override { return "time-limit = 5\nmemory-limit = 200\n"; }

    // The job's id ("Scrivanto-3") as lp reported it.
    static std::string JobId(const Ran& lp) {
        std::smatch match;
        static const std::regex kRequest("request id is (\\S+)");
        return std::regex_search(lp.output, match, kRequest) ? match[1].str() : "";
    }
    // How the scheduler's log names the job ("[Job 3]").
    static std::string LogTag(const std::string& jobId) {
        return "[Job " + jobId.substr(jobId.rfind('-') + 1) + "]";
    }
    // How often the scheduler started a backend for the job.
    int BackendRuns(const std::string& jobId) const {
        return std::stoi(Shell("grep -c -F " + Quote(LogTag(jobId) + " Started backend") + " " +
                               Quote(cups->Root() + "/log/error_log"))
                             .output);
    }
    // What `lpstat -l` says of the finished job.
    std::string FinishedJob(const std::string& jobId) const {
        const std::string all = Shell(cups->Client() + "lpstat -W completed -l -o").output;
        const auto at = all.find(jobId + " ");
        if (at == std::string::npos) return {};
        const auto next = all.find('\n' + std::string("Scrivanto-"), at);
        return all.substr(at, next == std::string::npos ? std::string::npos : next - at);
    }
    // How the scheduler ended the job, as its log says.
    std::string EndOf(const std::string& jobId) const {
        return Shell("grep -o -F -e " + Quote(LogTag(jobId) + " Job canceled at printer") + " -e " +
                     Quote(LogTag(jobId) + " Job aborted") + " " +
                     Quote(cups->Root() + "/log/error_log"))
            .output;
    }
};

// The class of one queue per processor that `kestrum install --server`
// makes: CUPS hands a job whose backend failed to the next member.
class ServerClassTest : public ServerQueueTest {
protected:
    std::string Installation() const override { return "install --server"; }
};

TEST_F(ServerQueueTest, AFailedJobIsAbortedOnce) {
    const Ran bad = Print(*user, JobFile("bad.ps", "%!PS\nscrivantoHasNoSuchOperator\n"));
    ASSERT_EQ(bad.exitCode, 0) << bad.output;
    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); })) << cups->JobLog();
    const std::string id = JobId(bad);
    EXPECT_EQ(BackendRuns(id), 1);
    EXPECT_NE(FinishedJob(id).find("Error: /undefined in scrivantoHasNoSuchOperator"),
              std::string::npos)
        << FinishedJob(id);
    EXPECT_EQ(EndOf(id), LogTag(id) + " Job aborted\n");
    // What the job was doing, as `lpstat -l` showed it meanwhile.
    EXPECT_NE(ReadTextFile(cups->Root() + "/log/error_log")
                  .find(LogTag(id) + " Converting for " + user->Name() + " into " + Documents()),
              std::string::npos);
}

// Words of the job's own that look like Ghostscript's errors, on either of
// its streams, neither stop the job nor reach the scheduler as its reason.
TEST_F(ServerQueueTest, AJobThatPrintsErrorsOfItsOwnBecomesAPdf) {
    const Ran lp = Print(
        *user,
        JobFile("talking.ps",
                "%!PS\n(Error: /undefined in Отчёты 2026) = flush\n"
                "(%stderr) (w) file (GPL Ghostscript 10.00.0: Unrecoverable error, exit code 1\\n) "
                "writestring\n/Helvetica findfont 12 scalefont setfont 72 700 moveto (Hello) show "
                "showpage\n"),
        "Talking");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    ASSERT_TRUE(WaitFor([&] { return Arrived("Talking.pdf"); }))
        << ::testing::PrintToString(FilesIn(Documents())) << cups->JobLog();
    const std::string id = JobId(lp);
    EXPECT_EQ(BackendRuns(id), 1);
    EXPECT_EQ(EndOf(id), "");
    EXPECT_EQ(FinishedJob(id).find("Error:"), std::string::npos) << FinishedJob(id);
}

// The title is the job's own, and so is the text Ghostscript reports: none
// may start a line the scheduler would take as a message of the backend.
TEST_F(ServerQueueTest, AJobsTitleCannotForgeAMessageToTheScheduler) {
    const std::string endless = JobFile("endless.ps", "%!PS\n{} loop\n");
    const Ran run =
        Shell("timeout -k 5 30 " + BackendCommand(user->Name(), "Bericht\nPPD: *Forged: True\n") +
              " < " + Quote(endless));
    EXPECT_NE(run.output.find("ERROR: The job stopped at the printer's time limit of 5 seconds; "
                              "no PDF was made.\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("\nPPD:"), std::string::npos) << run.output;
}

// Neither a conversion that does not end when asked (killed with all it
// started) nor a job whose input stalls holds the queue past the limit.
TEST_F(ServerQueueTest, WhatWouldHoldTheQueueEndsAtTheTimeLimit) {
    const std::string stubborn = user->Home() + "/stubborn";
    WriteTextFile(stubborn,
                  "#!/bin/sh\nexec 2>/dev/null >/dev/null\ntrap '' TERM\ncat > /dev/null\nsleep "
                  "600\n");
    ::chmod(stubborn.c_str(), 0755);
    const std::string job = Quote(JobFile("job.ps", PostScriptJob(1, "x")));
    struct Case {
        const char* name;
        std::string program;
        std::string input;  // a shell command whose output the backend reads
    } cases[] = {
        {"program ignoring the stop", stubborn, "cat " + job},
        // Stalled past the backend's own end: before the limit it would not
        // see its end.
        {"stalled input", ConversionProgramFor(*cups), "cat " + job + "; exec sleep 60"},
    };
    for (const Case& c : cases) {
        cups->SetPrinterConfig("without-agent = convert\nprogram = " + c.program +
                               "\ntime-limit = 2\n");
        // The input's writer is ended with the backend, not waited for.
        const std::string fifo = cups->Root() + "/jobs/input";
        ::unlink(fifo.c_str());
        ::mkfifo(fifo.c_str(), 0600);
        Background writer("sh -c " + Quote(c.input) + " > " + Quote(fifo),
                          cups->Root() + "/log/writer");
        const Ran run =
            Shell("timeout -k 5 30 " + BackendCommand(user->Name(), "Stur") + " < " + Quote(fifo));
        writer.Stop(SIGKILL);
        EXPECT_NE(run.output.find("ERROR: The job stopped at the printer's time limit of 2 "
                                  "seconds; no PDF was made."),
                  std::string::npos)
            << c.name << ": " << run.output;
        // Killed processes may wait a moment for their reaper; none still runs.
        EXPECT_EQ(Shell("ps -o stat=,args= -u " + user->Name() + " | grep -v '^Z'").output, "")
            << c.name;
    }
}

// One of CUPS's filters killed in the middle of a job (which CUPS counts as
// a normal end) leaves the backend a job without its end: it must become
// neither a PDF that passes for whole nor a completed job.
TEST_F(ServerQueueTest, AJobCutOffByAKilledFilterBecomesNoPdfAndIsNotCompleted) {
    // The conversion takes nothing until the test says so, so the filter
    // is still writing when it is killed.
    const std::string begun = user->Home() + "/begun";
    const std::string go = user->Home() + "/go";
    const std::string held = user->Home() + "/held-back";
    WriteTextFile(held, "#!/bin/sh\ntouch " + Quote(begun) + "\nwhile [ ! -e " + Quote(go) +
                            " ]; do sleep 0.1; done\nexec " + Quote(ConversionProgramFor(*cups)) +
                            " \"$@\"\n");
    ::chmod(held.c_str(), 0755);
    cups->SetPrinterConfig("without-agent = convert\nprogram = " + held + "\n");
    const Ran lp = Print(*user, JobFile("long.ps", PostScriptJob(6000, "long")), "Abgeschnitten");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = JobId(lp);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(begun); })) << cups->JobLog();
    // The filter's process, as the scheduler logged its start.
    const std::string log = ReadTextFile(cups->Root() + "/log/error_log");
    const auto at = log.find(LogTag(id) + " Started filter ");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string entry = log.substr(at, log.find('\n', at) - at);
    ASSERT_NE(entry.find("/pstops (PID "), std::string::npos) << entry;
    const pid_t pstops = std::stoi(entry.substr(entry.find("(PID ") + 5));
    ASSERT_EQ(::kill(pstops, SIGKILL), 0) << "pstops had already ended";
    ASSERT_TRUE(WaitFor([&] { return ::kill(pstops, 0) != 0; }));
    WriteTextFile(go, "");

    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); }, 60)) << cups->JobLog();
    EXPECT_TRUE(FilesIn(Documents()).empty()) << ::testing::PrintToString(FilesIn(Documents()));
    EXPECT_EQ(EndOf(id), LogTag(id) + " Job aborted\n");
    EXPECT_NE(FinishedJob(id).find("The job arrived incomplete"), std::string::npos)
        << FinishedJob(id);
}

// CUPS hands a job whose backend died of a signal to the class's next
// queue: a crash must not have it converted a second time.
TEST_F(ServerClassTest, ABackendThatCrashesEndsItsJobWithoutASecondConversion) {
    const std::string program = StandInProgram(*user, "cat > /dev/null\nexec sleep 600");
    cups->SetPrinterConfig("without-agent = convert\nprogram = " + program + "\n");
    const Ran lp = Print(*user, JobFile("job.ps", PostScriptJob(1, "x")), "Absturz");
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = JobId(lp);
    ASSERT_TRUE(WaitFor([&] { return !ReadTextFile(StandInLog(*user)).empty(); }))
        << cups->JobLog();
    // The backend as it runs for the job's user, and nothing else of it.
    const std::string backend = cups->Root() + "/lib/backend/scrivanto";
    const Ran crashed = Shell("for p in $(pgrep -u " + user->Name() +
                              "); do [ \"$(readlink /proc/$p/exe)\" = " + Quote(backend) +
                              " ] && kill -SEGV $p && echo $p; done");
    ASSERT_NE(crashed.output, "") << "no backend ran for the user";

    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); }, 60)) << cups->JobLog();
    EXPECT_EQ(CountOf(ReadTextFile(StandInLog(*user)), "start"), 1u)
        << ReadTextFile(StandInLog(*user));
    EXPECT_EQ(BackendRuns(id), 1);
    EXPECT_EQ(EndOf(id), LogTag(id) + " Job canceled at printer\n");
    EXPECT_NE(FinishedJob(id).find("ended on signal 11"), std::string::npos) << FinishedJob(id);
}

TEST_F(ServerClassTest, AFailingJobRunsOnceAndSaysWhyWhileTheNextUsersJobPrints) {
    ThrowawayUser other(cups->Root() + "/home", "b");
    const std::string othersDocuments = SetDocumentsFolder(other);
    const std::string good = JobFile("good.ps", PostScriptJob(1, "good"));
    struct Case {
        const char* name;
        const char* postScript;
        const char* says;
        bool readOnlyDocuments = false;
    } cases[] = {
        {"undefined operator", "%!PS\nscrivantoHasNoSuchOperator\n", "could not make the PDF"},
        {"crash", "%!PS\n<< /OutputFile (x) >> setpagedevice\n", "could not make the PDF"},
        {"endless", "%!PS\n{} loop\n",
         "stopped at the printer's time limit of 5 seconds; no PDF was made."},
        // About 400 MiB, then done: without a limit it becomes a PDF.
        {"memory-hungry",
         "%!PS\n/kept [] def 1 1 25 { pop /kept [ kept 16000000 string ] def } for showpage\n",
         "stopped at the printer's memory limit of 200 MiB; no PDF was made."},
        {"read-only documents folder", "%!PS\nshowpage\n",
         "No PDF was made: the documents folder does not let the job's user write in it: "
         "Permission denied.",
         true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        std::filesystem::create_directories(Documents());
        Shell("chown " + user->Name() + " " + Quote(Documents()));
        ::chmod(Documents().c_str(), c.readOnlyDocuments ? 0500 : 0700);
        const Ran bad = Print(*user, JobFile("bad.ps", c.postScript), "Отчёты 2026");
        ASSERT_EQ(bad.exitCode, 0) << bad.output;
        const std::string othersPdf = "Good " + std::to_string(round) + ".pdf";
        ASSERT_EQ(Print(other, good, "Good " + std::to_string(round)).exitCode, 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                return std::filesystem::exists(othersDocuments + "/" + othersPdf) && cups->Idle();
            },
            40))
            << Shell(cups->Client() + "lpstat -l -o").output << cups->JobLog();
        const std::string id = JobId(bad);
        EXPECT_EQ(BackendRuns(id), 1);
        EXPECT_EQ(EndOf(id), LogTag(id) + " Job canceled at printer\n");
        const std::string finished = FinishedJob(id);
        EXPECT_NE(finished.find(c.says), std::string::npos) << finished;
        // Nothing of the job stays, not even a hidden partial file.
        EXPECT_TRUE(FilesIn(Documents()).empty()) << ::testing::PrintToString(FilesIn(Documents()));
    }
}

}  // namespace
