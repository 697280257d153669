// SPDX-License-Identifier: AGPL-3.0-or-later
// kestrum against a private CUPS scheduler: the queue it makes, the class
// of the server setting, and every failure leaving nothing behind.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

// The leading space lets this be appended straight to a command, as in "install" + kPpd.
const std::string kPpd = std::string(" --ppd ") + SCRIVANTO_PPD_FILE;

class KestrumCupsTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test's body from running, so no test starts a scheduler without
    // root.
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "kestrum and a scheduler of its own need root";
    }
    // Nothing of the printer remains on the scheduler.
    static void ExpectNothingLeft(const PrivateCups& cups) {
        // Needs a running scheduler: status answers 1 for "not installed" but 3 when it cannot
        // ask, so a stopped scheduler would fail here.
        EXPECT_EQ(Kestrum(cups, "status").exitCode, 1);
        // Searching for the bare name also catches the member queues left from a class, such as
        // "Scrivanto-1".
        EXPECT_EQ(Shell(cups.Client() + "lpstat -v").output.find("Scrivanto"), std::string::npos);
        EXPECT_TRUE(FilesIn(cups.Root() + "/etc/ppd").empty());
    }
};

TEST_F(KestrumCupsTest, InstallStatusRemoveStatus) {
    PrivateCups cups;
    const Ran before = Kestrum(cups, "status");
    EXPECT_EQ(before.exitCode, 1);
    EXPECT_NE(before.output.find("not installed"), std::string::npos) << before.output;

    const Ran install = Kestrum(cups, "install" + kPpd);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    EXPECT_EQ(Kestrum(cups, "status").exitCode, 0);
    EXPECT_NE(Shell(cups.Client() + "lpstat -v Scrivanto").output.find("scrivanto:/"),
              std::string::npos);
    EXPECT_NE(Shell(cups.Client() + "lpstat -a Scrivanto").output.find("accepting requests"),
              std::string::npos);
    EXPECT_NE(Shell(cups.Client() + "lpstat -p Scrivanto").output.find("enabled"),
              std::string::npos);
    const std::string options = Shell(cups.Client() + "lpoptions -p Scrivanto").output;
    EXPECT_NE(options.find("printer-is-shared=false"), std::string::npos) << options;
    EXPECT_NE(options.find("printer-make-and-model=Scrivanto"), std::string::npos) << options;
    // The scheduler's copy must equal the PPD given to kestrum as a whole, not merely exist.
    EXPECT_EQ(ReadTextFile(cups.Root() + "/etc/ppd/Scrivanto.ppd"),
              ReadTextFile(SCRIVANTO_PPD_FILE));
    EXPECT_EQ(cups.PolicyOf("Scrivanto"), "authenticated");
    // A second install keeps the one queue.
    EXPECT_EQ(Kestrum(cups, "install" + kPpd).exitCode, 0);

    const Ran remove = Kestrum(cups, "remove");
    EXPECT_EQ(remove.exitCode, 0) << remove.output;
    ExpectNothingLeft(cups);
    // Removing what is not there succeeds.
    EXPECT_EQ(Kestrum(cups, "remove").exitCode, 0);
}

TEST_F(KestrumCupsTest, ServerSettingMakesAClassOfOneQueuePerProcessor) {
    PrivateCups cups;
    const Ran install = Kestrum(cups, "install --server" + kPpd);
    ASSERT_EQ(install.exitCode, 0) << install.output;
    EXPECT_EQ(Kestrum(cups, "status").exitCode, 0);
    const std::string classes = Shell(cups.Client() + "lpstat -c Scrivanto").output;
    // Counts the processors online now, the number of member queues the class is expected to have.
    // With four of them the loop looks for "Scrivanto-1" to "Scrivanto-4"; the numbering starts at
    // 1.
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    EXPECT_EQ(cups.PolicyOf("Scrivanto"), "authenticated");
    for (long i = 1; i <= processors; ++i) {
        const std::string member = "Scrivanto-" + std::to_string(i);
        EXPECT_NE(classes.find(member), std::string::npos) << classes;
        // A job sent to a member directly must be proven too.
        EXPECT_EQ(cups.PolicyOf(member), "authenticated") << member;
    }
    EXPECT_NE(Shell(cups.Client() + "lpstat -a Scrivanto").output.find("accepting requests"),
              std::string::npos);
    EXPECT_EQ(Kestrum(cups, "remove").exitCode, 0);
    ExpectNothingLeft(cups);
}

TEST_F(KestrumCupsTest, EachFailureNamesItsStepAndCupsReasonAndLeavesNothing) {
    // Files that are no PPD, in a folder of their own.
    const std::string files =
        std::filesystem::temp_directory_path() / ("kestrum-ppds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(files + "/Отчёты 2026");
    WriteTextFile(files + "/empty.ppd", "");
    // Holds the line a PPD needs, but only as its second one: kestrum must look at how the file
    // begins, not search it for the key.
    WriteTextFile(files + "/José.ppd", "%!PS-Adobe-3.0\n*PPD-Adobe: \"4.3\"\n");
    // Opened for reading, a pipe waits for a writer that never comes.
    ASSERT_EQ(::mkfifo((files + "/Отчёты.ppd").c_str(), 0644), 0);
    // Quoted because the command goes through a shell and one of the names contains a space.
    const auto ppd = [&](const std::string& name) { return " --ppd " + Quote(files + "/" + name); };
    using Backend = PrivateCups::Backend;
    using Policies = PrivateCups::Policies;
    // `says` is only a part of the expected output, so a case can leave out what follows, such as
    // the system's own reason for a failed connection. `schedulerRunning` also decides whether the
    // scheduler can be asked afterwards what was left behind.
    struct Case {
        const char* name;
        Backend backend;
        Policies policies;
        bool schedulerRunning;
        std::string arguments;
        int exitCode;
        std::string says;
    } cases[] = {
        {"scheduler not running", Backend::Installed, Policies::Stock, false, "install" + kPpd, 1,
         "kestrum: connecting to the CUPS scheduler"},
        // 1 would say "not installed", which nobody knows.
        {"status without a scheduler", Backend::Installed, Policies::Stock, false, "status", 3,
         "kestrum: the CUPS scheduler is not running: "},
        {"PPD missing", Backend::Installed, Policies::Stock, true, "install --ppd /nonexistent.ppd",
         1, "kestrum: reading the PPD /nonexistent.ppd failed: No such file or directory"},
        {"PPD empty", Backend::Installed, Policies::Stock, true, "install" + ppd("empty.ppd"), 1,
         "kestrum: reading the PPD " + files + "/empty.ppd failed: the file is empty"},
        {"PPD a folder", Backend::Installed, Policies::Stock, true, "install" + ppd("Отчёты 2026"),
         1, "kestrum: reading the PPD " + files + "/Отчёты 2026 failed: Is a directory"},
        {"PPD a pipe", Backend::Installed, Policies::Stock, true, "install" + ppd("Отчёты.ppd"), 1,
         "kestrum: reading the PPD " + files +
             "/Отчёты.ppd failed: it is a pipe or a device, not a file"},
        {"no PPD", Backend::Installed, Policies::Stock, true, "install --server" + ppd("José.ppd"),
         1,
         "kestrum: reading the PPD " + files +
             "/José.ppd failed: the file is no PPD: it does not begin with *PPD-Adobe:"},
        {"backend missing", Backend::Missing, Policies::Stock, true, "install" + kPpd, 1,
         "kestrum: adding the queue \"Scrivanto\" failed: Bad device-uri scheme"},
        {"no authenticating policy", Backend::Installed, Policies::NoAuthenticating, true,
         "install" + kPpd, 1,
         "kestrum: making the scheduler prove who prints to the queue \"Scrivanto\" failed: the "
         "scheduler has no policy \"authenticated\" (only default)"},
        {"no authenticating policy for a server", Backend::Installed, Policies::NoAuthenticating,
         true, "install --server" + kPpd, 1,
         "kestrum: making the scheduler prove who prints to the queue \"Scrivanto-1\" failed"},
    };
    for (const Case& c : cases) {
        // Every case gets a scheduler of its own, with the backend and policies it asks for, so
        // nothing one failure leaves can hide or cause another.
        PrivateCups cups(c.backend, c.policies);
        // Started first and stopped then, so the client settings point to a scheduler that no
        // longer answers.
        if (!c.schedulerRunning) cups.Stop();
        const Ran run = Kestrum(cups, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        // With the scheduler stopped, status would answer 3 and not 1, so the check only makes
        // sense while it runs.
        if (c.schedulerRunning) ExpectNothingLeft(cups);
    }
    std::filesystem::remove_all(files);
}

TEST_F(KestrumCupsTest, AFailingLaterStepUndoesTheStepsBeforeIt) {
    // With these policies a plain queue can be added but a class cannot, which puts the failure at
    // a late step of "install --server".
    PrivateCups cups(PrivateCups::Backend::Installed, PrivateCups::Policies::NoNewClasses);
    ASSERT_EQ(Kestrum(cups, "install" + kPpd).exitCode, 0);
    // The scheduler refuses the class after its member queues were made, and
    // after the queue of the other setting gave way.
    const Ran server = Kestrum(cups, "install --server" + kPpd);
    EXPECT_EQ(server.exitCode, 1);
    EXPECT_NE(server.output.find("kestrum: adding the class \"Scrivanto\" failed: "),
              std::string::npos)
        << server.output;
    // The output must carry both the step that failed and the word that the earlier ones were
    // taken back.
    EXPECT_NE(server.output.find("the steps before it were undone"), std::string::npos);
    const std::string queues = Shell(cups.Client() + "lpstat -v").output;
    // The first member is made whatever the number of processors, so its absence shows that the
    // member queues were removed again.
    EXPECT_EQ(queues.find("Scrivanto-1"), std::string::npos) << queues;
    // The queue that was there before is there again, as kestrum makes it.
    EXPECT_EQ(Kestrum(cups, "status").exitCode, 0);
    // The colon right after the name makes this match the queue itself and not a member such as
    // "Scrivanto-1".
    EXPECT_NE(queues.find("device for Scrivanto: scrivanto:/"), std::string::npos) << queues;
    EXPECT_EQ(cups.PolicyOf("Scrivanto"), "authenticated");
}

// Each setting replaces the other; nothing of the one before is left. A
// job still held on the one before would be cancelled with its queue: the
// change waits until no job is left there.
TEST_F(KestrumCupsTest, SwitchingBetweenTheSettingsNeedsNoRemove) {
    PrivateCups cups;
    ASSERT_EQ(Kestrum(cups, "install" + kPpd).exitCode, 0);
    ThrowawayUser user(cups.Root() + "/home", "k");
    const std::string job = cups.Root() + "/Отчёты 2026.ps";
    // Root writes the file but the throwaway user's lp opens it, hence the mode set after this.
    WriteTextFile(job, PostScriptJob(1, "x"));
    ::chmod(job.c_str(), 0644);
    const Ran lp = Shell(user.As() + cups.Client() + "lp -d Scrivanto " + Quote(job));
    ASSERT_EQ(lp.exitCode, 0) << lp.output;
    const std::string id = RequestId(lp);
    // No agent runs for this user, so the job is held and not delivered. The wait matters: the
    // refusal below is about a job that has not ended, and this one stays that way until it is
    // cancelled.
    ASSERT_TRUE(WaitFor([&] { return cups.StatusOf(id).state == "pending-held"; }));
    const Ran refused = Kestrum(cups, "install --server" + kPpd);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("1 job(s) of the queue \"Scrivanto\" have not ended"),
              std::string::npos)
        << refused.output;
    // A refused change must leave the held job as it was, not only the queue.
    EXPECT_EQ(cups.StatusOf(id).state, "pending-held");
    // Cancelled by its own user, the job counts as ended, and the same install that was refused
    // above must now succeed.
    ASSERT_EQ(Shell(user.As() + cups.Client() + "cancel " + id).exitCode, 0);

    const Ran server = Kestrum(cups, "install --server" + kPpd);
    ASSERT_EQ(server.exitCode, 0) << server.output;
    EXPECT_NE(Shell(cups.Client() + "lpstat -c Scrivanto").output.find("Scrivanto-1"),
              std::string::npos);
    EXPECT_EQ(cups.PolicyOf("Scrivanto"), "authenticated");

    const Ran desktop = Kestrum(cups, "install" + kPpd);
    ASSERT_EQ(desktop.exitCode, 0) << desktop.output;
    // Compared whole rather than searched: one more line, such as a member queue left from the
    // class, fails the test.
    EXPECT_EQ(Shell(cups.Client() + "lpstat -v").output, "device for Scrivanto: scrivanto:/\n");
    EXPECT_EQ(Shell(cups.Client() + "lpstat -c").output, "");
    EXPECT_EQ(cups.PolicyOf("Scrivanto"), "authenticated");
    EXPECT_EQ(Kestrum(cups, "remove").exitCode, 0);
    ExpectNothingLeft(cups);
}

// CUPS checks a name before who asks, so a user's attempt would otherwise
// read as "a class named Scrivanto already exists".
TEST_F(KestrumCupsTest, AnyoneButRootIsToldToRunItAsRootAndNothingChanges) {
    PrivateCups cups;
    ThrowawayUser user(cups.Root() + "/home", "k");
    struct Case {
        const char* name;
        // Run by root before the attempt, so that a refused command has something it could have
        // changed.
        std::string before;  // what root installed first; empty: nothing
        std::string arguments;
    } cases[] = {
        {"install on a bare scheduler", "", "install" + kPpd},
        {"install over the server setting", "install --server" + kPpd, "install" + kPpd},
        {"install --server over the desktop setting", "install" + kPpd, "install --server" + kPpd},
        {"remove", "install" + kPpd, "remove"},
    };
    for (const Case& c : cases) {
        // Clears what the case before installed. On the first round there is nothing to remove,
        // which also counts as success.
        ASSERT_EQ(Kestrum(cups, "remove").exitCode, 0) << c.name;
        if (!c.before.empty()) {
            ASSERT_EQ(Kestrum(cups, c.before).exitCode, 0) << c.name;
        }
        // Taken after root's install and compared whole below, so a queue added, removed or
        // changed to another device by the refused command shows.
        const std::string queues = Shell(cups.Client() + "lpstat -v").output;
        // No terminal: the scheduler's request for a password finds none.
        const Ran run = Shell(user.As() + cups.Client() + "setsid -w timeout -k 5 60 " +
                              Quote(KESTRUM_BINARY) + " " + c.arguments + " < /dev/null");
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.output.find("run it as root"), std::string::npos)
            << c.name << ": " << run.output;
        EXPECT_EQ(Shell(cups.Client() + "lpstat -v").output, queues) << c.name;
    }
    // Anyone may ask whether it is installed.
    EXPECT_EQ(Shell(user.As() + cups.Client() + Quote(KESTRUM_BINARY) + " status").exitCode, 0);
}

}  // namespace
