// SPDX-License-Identifier: AGPL-3.0-or-later
// What the backend must never do: hand a job to someone else, deliver for a
// name without an account or for root or a system account, make something
// of an empty job, or finish a job that was cut off.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cups/backend.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/posix/unique_fd.h"
#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

using BackendSafetyTest = PrintingTest;

TEST_F(BackendSafetyTest, AnotherUsersProcessListeningAtTheAgentsPlaceGetsNothing) {
    ThrowawayUser other(cups->Root() + "/home", "b");
    // The other user gets in while the folder is open, then it is closed
    // again: only the listener's owner differs from a real agent's.
    ASSERT_EQ(user->Run("mkdir -p " + Quote(user->StateFolder())).exitCode, 0);
    ::chmod(user->StateFolder().c_str(), 0777);
    ::chmod(user->Home().c_str(), 0711);
    const std::string received = other.Home() + "/received";
    Background listener(other.As() + Quote(SOCKET_LISTENER) + " " +
                            Quote(user->StateFolder() + "/agent.sock") + " " + Quote(received),
                        cups->Root() + "/log/listener");
    ASSERT_TRUE(
        WaitFor([&] { return std::filesystem::exists(user->StateFolder() + "/agent.sock"); }));
    ::chmod(user->StateFolder().c_str(), 0700);

    ASSERT_EQ(Print(*user, JobFile("secret.ps", PostScriptJob(1, "secret"))).exitCode, 0);
    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); }));
    // It may see a connection, never a byte of the job.
    const std::string got = ReadTextFile(received);
    EXPECT_EQ(got.find_first_not_of("connection\n"), std::string::npos) << got;
    // The job is kept for its own user instead.
    EXPECT_EQ(FilesIn(user->Spool()).size(), 1u);
}

TEST_F(BackendSafetyTest, UnknownUserAndEmptyJobDeliverNothing) {
    auto agent = StartAgent(*user);
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    const std::string empty = JobFile("empty.ps", "");
    struct Case {
        const char* name;
        std::string user;
        std::string input;
        int status;
        std::string says;
    } cases[] = {
        {"unknown user", "no-such-user-here", job, CUPS_BACKEND_FAILED,
         "ERROR: The job's user has no account on this computer"},
        {"empty job", user->Name(), empty, CUPS_BACKEND_CANCEL,
         "ERROR: The print job is empty; no PDF was made."},
    };
    for (const Case& c : cases) {
        const Ran run = RunBackend(c.user, "title", c.input);
        EXPECT_EQ(run.exitCode, c.status) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    }
    sleep(1);
    EXPECT_EQ(ReadTextFile(StandInLog(*user)), "");
    EXPECT_TRUE(FilesIn(user->Spool()).empty());
}

// A file (or a link to one) under the documents folder's name is refused
// by the program and stays byte for byte: the PDF never replaces it.
TEST_F(BackendSafetyTest, ADocumentsFolderThatIsAFileIsNeverOverwritten) {
    cups->SetPrinterConfig("without-agent = convert\nprogram = " + ConversionProgramFor(*cups) +
                           "\n");
    const std::string documents = SetDocumentsFolder(*user);
    const std::string original = "José's notes, not a folder\n";
    const std::string write = "printf %s " + Quote(original);
    struct Case {
        const char* name;
        std::string make;
    } cases[] = {
        {"file", write + " > Dokumente"},
        {"link to a file", write + " > 'Отчёты 2026.txt' && ln -s 'Отчёты 2026.txt' Dokumente"},
    };
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    for (const Case& c : cases) {
        ASSERT_EQ(user->Run("rm -f Dokumente 'Отчёты 2026.txt' && " + c.make).exitCode, 0);
        const Ran run = RunBackend(user->Name(), "Bericht", job);
        EXPECT_EQ(run.exitCode, CUPS_BACKEND_FAILED) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("Not a directory"), std::string::npos)
            << c.name << ": " << run.output;
        EXPECT_EQ(ReadTextFile(documents), original) << c.name;
    }
}

TEST_F(BackendSafetyTest, AJobCutOffInTheMiddleLeavesNothing) {
    const std::string documents = user->Home() + "/Dokumente";
    struct Case {
        const char* name;
        bool agentRunning;
        std::string config;
        // The receiving side has begun with the job.
        std::function<bool()> begun;
    } cases[] = {
        {"with the agent running", true, "", [&] { return !FilesIn(user->Spool()).empty(); }},
        {"into the spool", false, "without-agent = keep\n",
         [&] { return !FilesIn(user->Spool()).empty(); }},
        {"converted without a dialog", false,
         "without-agent = convert\nprogram = " + ConversionProgramFor(*cups) + "\n",
         [&] { return std::filesystem::exists(documents) && !FilesIn(documents).empty(); }},
    };
    user->Run(
        "mkdir -p .config && echo 'XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"' > "
        ".config/user-dirs.dirs");
    const std::string fifo = cups->Root() + "/jobs/fifo";
    // A backend that stops reading early must fail the case, not end the test.
    ::signal(SIGPIPE, SIG_IGN);
    for (const Case& c : cases) {
        cups->SetPrinterConfig(c.config);
        std::unique_ptr<Background> agent;
        if (c.agentRunning) agent = StartAgent(*user);
        ::mkfifo(fifo.c_str(), 0600);
        Background backend(BackendCommand(user->Name(), "Abgebrochen") + " < " + Quote(fifo),
                           cups->Root() + "/log/backend-cut");
        {
            UniqueFd feed(::open(fifo.c_str(), O_WRONLY));
            const std::string job = PostScriptJob(200, "cut", 4 * 1024 * 1024);
            // Half the job, then CUPS cancels it.
            ASSERT_EQ(::write(feed.Get(), job.data(), job.size() / 2),
                      static_cast<ssize_t>(job.size() / 2))
                << c.name << ": " << ReadTextFile(cups->Root() + "/log/backend-cut");
            ASSERT_TRUE(WaitFor(c.begun)) << c.name;
            EXPECT_EQ(backend.Stop(SIGTERM), CUPS_BACKEND_CANCEL) << c.name;
        }
        ::unlink(fifo.c_str());
        if (agent) {
            sleep(3);
            // Half a job is never offered.
            EXPECT_EQ(ReadTextFile(StandInLog(*user)), "") << c.name;
            agent->Stop();
        }
        EXPECT_TRUE(FilesIn(user->Spool()).empty()) << c.name;
        for (const std::string& name : FilesIn(documents))
            EXPECT_FALSE(name.ends_with(".pdf")) << c.name << ": " << name;
    }
}

// Each folder the job needs that refuses it is named, with the system's
// reason; as every user reads the job's message, by its place in any home.
TEST_F(BackendSafetyTest, AFolderThatRefusesTheJobIsNamedWithItsReason) {
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    struct Case {
        const char* name;
        std::string lock;  // run as the user before the job comes
        std::string says;
    } cases[] = {
        {"spool the user cannot write", "chmod 500 " + Quote(user->Spool()),
         "ERROR: Cannot keep the job in ~/.local/state/Tavrol/Scrivanto/spool: Permission "
         "denied."},
        {"printer folder the user cannot enter",
         "rmdir " + Quote(user->Spool()) + " && chmod 000 " + Quote(user->StateFolder()),
         "ERROR: The job cannot be kept: cannot create ~/.local/state/Tavrol/Scrivanto/spool: "
         "Permission denied."},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(user->StateFolder());
        ASSERT_EQ(
            user->Run("umask 077 && mkdir -p " + Quote(user->Spool()) + " && " + c.lock).exitCode,
            0);
        const Ran run = RunBackend(user->Name(), "Отчёты 2026", job);
        EXPECT_EQ(run.exitCode, CUPS_BACKEND_FAILED) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        ::chmod(user->StateFolder().c_str(), 0700);
        ::chmod(user->Spool().c_str(), 0700);
    }
}

// CUPS runs a job the agent has released through the backend again: the
// outcome the agent recorded for that job id ends it, whatever the input.
TEST_F(BackendSafetyTest, AReleasedJobEndsWithTheOutcomeRecordedForIt) {
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    const std::string record = user->StateFolder() + "/job-77.outcome";
    const std::string spooled = user->Spool() + "/00000000000000000001-77.running";
    struct Case {
        const char* name;
        std::string record;  // empty: none
        bool linked;         // the record is a link to a file saying so
        bool stillSpooled;   // the agent still has the job
        int status;
        std::string says;
    } cases[] = {
        {"made", "exit 0\n", false, false, CUPS_BACKEND_OK, "INFO: The PDF was made."},
        {"cancelled in the dialog", "exit 4\n", false, false, CUPS_BACKEND_CANCEL,
         "INFO: The PDF was cancelled in the dialog."},
        {"failed", "exit 1\n", false, false, CUPS_BACKEND_FAILED,
         "ERROR: Scrivanto could not make the PDF (exit code 1)."},
        {"cut short", "cut short\n", false, false, CUPS_BACKEND_CANCEL,
         "WARNING: The job was cut short; no PDF was made."},
        // The user kept what came, but the job must not end as completed.
        {"made of a job that arrived incomplete", "exit 6\n", false, false, CUPS_BACKEND_FAILED,
         "ERROR: The job arrived incomplete (it ends before its %%EOF line); the PDF made of it "
         "may lack pages."},
        {"released by the user before the agent was done", "", false, true, CUPS_BACKEND_HOLD,
         "WARNING: The job was kept for Scrivanto, which was not running in its user's session."},
        {"a record that is a link", "exit 0\n", true, false, CUPS_BACKEND_HOLD,
         "was not running in its user's session"},
        {"junk in the record", "exit 0; rm -rf\n", false, false, CUPS_BACKEND_HOLD,
         "was not running in its user's session"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(user->StateFolder());
        ASSERT_EQ(user->Run("umask 077 && mkdir -p " + Quote(user->Spool())).exitCode, 0);
        const std::string written = c.linked ? user->Home() + "/elsewhere" : record;
        if (!c.record.empty()) user->Run("printf %s " + Quote(c.record) + " > " + Quote(written));
        if (c.linked) user->Run("ln -s " + Quote(written) + " " + Quote(record));
        if (c.stillSpooled) user->Run("touch " + Quote(spooled));

        const Ran run = RunBackend(user->Name(), "Erneut", job);
        EXPECT_EQ(run.exitCode, c.status) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        const bool deliveredAnew = c.status == CUPS_BACKEND_HOLD && !c.stillSpooled;
        EXPECT_EQ(FilesIn(user->Spool()).size(), deliveredAnew || c.stillSpooled ? 1u : 0u)
            << c.name;
        if (!c.linked && !c.record.empty() && !deliveredAnew) {
            EXPECT_FALSE(std::filesystem::exists(record)) << c.name << ": the record stays";
        }
    }
}

using SystemAccountTest = ServerPrintingTest;

// A forged job name must not have PostScript interpreted with root's or a
// service's rights, nor leave a PDF among their files.
TEST_F(SystemAccountTest, RootAndSystemAccountsAreRefusedBeforeAnythingIsDelivered) {
    ThrowawayUser homeless(cups->Root() + "/home", "h");
    // A regular user id whose home belongs to someone else.
    ::chown(homeless.Home().c_str(), 0, 0);
    const std::string job = JobFile("job.ps", PostScriptJob(1, "x"));
    struct Case {
        std::string user;
        std::string home;
        std::string says;
    } cases[] = {
        {"root", "/root", "is root or a system account"},
        {"daemon", "", "is root or a system account"},
        {homeless.Name(), homeless.Home(), "has no home folder of their own"},
    };
    for (const Case& c : cases) {
        const auto before = c.home.empty() ? std::vector<std::string>{} : FilesIn(c.home);
        const Ran run = RunBackend(c.user, "Für root", job);
        const auto after = c.home.empty() ? std::vector<std::string>{} : FilesIn(c.home);
        // A failing run must not leave the machine's own folders littered.
        for (const std::string& name : after) {
            if (std::find(before.begin(), before.end(), name) == before.end() &&
                name.ends_with(".pdf"))
                std::filesystem::remove(c.home + "/" + name);
        }
        EXPECT_EQ(run.exitCode, CUPS_BACKEND_FAILED) << c.user << ": " << run.output;
        EXPECT_NE(run.output.find("ERROR: The job's user " + c.says), std::string::npos)
            << c.user << ": " << run.output;
        // Who it was, the scheduler's log alone tells.
        EXPECT_NE(run.output.find("DEBUG: The job's user is \"" + c.user + "\"."),
                  std::string::npos)
            << c.user << ": " << run.output;
        EXPECT_EQ(after, before) << c.user;
    }
}

}  // namespace
