// SPDX-License-Identifier: AGPL-3.0-or-later
// kestrum against a private CUPS scheduler: the queue it makes, the class
// of the server setting, and every failure leaving nothing behind.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

const std::string kPpd = std::string(" --ppd ") + SCRIVANTO_PPD_FILE;

class KestrumCupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "kestrum and a scheduler of its own need root";
    }
    // Nothing of the printer remains on the scheduler.
    static void ExpectNothingLeft(const PrivateCups& cups) {
        EXPECT_EQ(Kestrum(cups, "status").exitCode, 1);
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
    EXPECT_EQ(ReadTextFile(cups.Root() + "/etc/ppd/Scrivanto.ppd"),
              ReadTextFile(SCRIVANTO_PPD_FILE));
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
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 1; i <= processors; ++i)
        EXPECT_NE(classes.find("Scrivanto-" + std::to_string(i)), std::string::npos) << classes;
    EXPECT_NE(Shell(cups.Client() + "lpstat -a Scrivanto").output.find("accepting requests"),
              std::string::npos);
    EXPECT_EQ(Kestrum(cups, "remove").exitCode, 0);
    ExpectNothingLeft(cups);
}

TEST_F(KestrumCupsTest, EachFailureNamesItsStepAndCupsReasonAndLeavesNothing) {
    struct Case {
        const char* name;
        PrivateCups::Backend backend;
        bool schedulerRunning;
        std::string arguments;
        const char* says;
    } cases[] = {
        {"scheduler not running", PrivateCups::Backend::Installed, false, "install" + kPpd,
         "kestrum: connecting to the CUPS scheduler"},
        {"PPD missing", PrivateCups::Backend::Installed, true, "install --ppd /nonexistent.ppd",
         "kestrum: reading the PPD /nonexistent.ppd failed: No such file or directory"},
        {"backend missing", PrivateCups::Backend::Missing, true, "install" + kPpd,
         "kestrum: adding the queue \"Scrivanto\" failed: Bad device-uri scheme"},
    };
    for (const Case& c : cases) {
        PrivateCups cups(c.backend);
        if (!c.schedulerRunning) cups.Stop();
        const Ran run = Kestrum(cups, c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        if (c.schedulerRunning) ExpectNothingLeft(cups);
    }
}

TEST_F(KestrumCupsTest, AFailingLaterStepUndoesTheStepsBeforeIt) {
    PrivateCups cups;
    ASSERT_EQ(Kestrum(cups, "install" + kPpd).exitCode, 0);
    // The queue's name is taken, so the class cannot be made after its
    // member queues were.
    const Ran server = Kestrum(cups, "install --server" + kPpd);
    EXPECT_EQ(server.exitCode, 1);
    EXPECT_NE(server.output.find("kestrum: adding the class \"Scrivanto\" failed: "),
              std::string::npos)
        << server.output;
    EXPECT_NE(server.output.find("the steps before it were undone"), std::string::npos);
    const std::string queues = Shell(cups.Client() + "lpstat -v").output;
    EXPECT_EQ(queues.find("Scrivanto-1"), std::string::npos) << queues;
    // The queue that was there before stays.
    EXPECT_EQ(Kestrum(cups, "status").exitCode, 0);
}

}  // namespace
