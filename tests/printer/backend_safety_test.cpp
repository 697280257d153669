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
         "ERROR: The job's user \"no-such-user-here\" has no account on this computer"},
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

TEST_F(BackendSafetyTest, AJobCutOffInTheMiddleLeavesNothing) {
    const std::string documents = user->Home() + "/Dokumente";
    struct Case {
        const char* name;
        bool agentRunning;
        std::string config;
        // The receiving side has begun with the job.
        std::function<bool()> begun;
    } cases[] = {
        {"to the agent", true, "", [&] { return !ReadTextFile(StandInLog(*user)).empty(); }},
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
                      static_cast<ssize_t>(job.size() / 2));
            ASSERT_TRUE(WaitFor(c.begun)) << c.name;
            EXPECT_EQ(backend.Stop(SIGTERM), CUPS_BACKEND_CANCEL) << c.name;
        }
        ::unlink(fifo.c_str());
        if (agent) {
            sleep(2);
            // The stand-in was ended before it could finish.
            EXPECT_EQ(ReadTextFile(StandInLog(*user)).find("end"), std::string::npos) << c.name;
            agent->Stop();
        }
        EXPECT_TRUE(FilesIn(user->Spool()).empty()) << c.name;
        for (const std::string& name : FilesIn(documents))
            EXPECT_FALSE(name.ends_with(".pdf")) << c.name << ": " << name;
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
        EXPECT_NE(run.output.find("ERROR: The job's user \"" + c.user + "\" " + c.says),
                  std::string::npos)
            << c.user << ": " << run.output;
        EXPECT_EQ(after, before) << c.user;
    }
}

}  // namespace
