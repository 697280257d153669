// SPDX-License-Identifier: AGPL-3.0-or-later
// What any user reads about the printer and about other users' jobs
// (`lpstat -p`, `lpstat -l -o`). The scheduler keeps a job's title and user
// from others (JobPrivateValues); the printer's messages, which are also
// the jobs' messages, must not give them away again, whatever the job's way.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

constexpr const char* kTitle = "Secret merger plan – Größe";

class JobDetailsTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        observer = std::make_unique<ThrowawayUser>(cups->Root() + "/home", "o");
        job = JobFile("plan.ps", PostScriptJob(1, "plan"));
    }

    // Everything another user reads now about the printer and every job.
    std::string SeenByOthers() const {
        return Shell(observer->As() + cups->Client() +
                     "sh -c 'lpstat -l -p; lpstat -l -o; lpstat -W completed -l -o'")
            .output;
    }

    // What another user read, looking again and again until the printer has
    // nothing left to do, so that a job's passing messages are seen too.
    std::string SeenByOthersUntilIdle() const {
        std::string seen;
        WaitFor([&] {
            seen += SeenByOthers();
            return cups->Idle();
        });
        return seen + SeenByOthers();
    }

    void ExpectNothingOfTheJob(const std::string& seen, const char* when) const {
        for (const std::string& secret : {std::string(kTitle), user->Name(), user->Home()})
            EXPECT_EQ(seen.find(secret), std::string::npos) << when << ": \"" << secret << "\" in\n"
                                                            << seen;
    }

    std::string PrintThePlan() const {
        const Ran lp = Print(*user, job, kTitle);
        EXPECT_EQ(lp.exitCode, 0) << lp.output;
        return RequestId(lp);
    }

    std::unique_ptr<ThrowawayUser> observer;
    std::string job;
};

TEST_F(JobDetailsTest, AJobKeptForItsUsersSessionNamesNobody) {
    const std::string kept = PrintThePlan();
    ASSERT_TRUE(WaitFor([&] { return cups->StatusOf(kept).state == "pending-held"; }))
        << cups->JobLog();
    ExpectNothingOfTheJob(SeenByOthersUntilIdle(), "kept while no agent runs");
    // Cancelled while held, its message still says nothing untrue or private.
    ASSERT_EQ(Shell(user->As() + cups->Client() + "cancel " + kept).exitCode, 0);
    ExpectNothingOfTheJob(SeenByOthers(), "cancelled while kept");

    // A dialog stays open for the next job until the test is done.
    auto agent = StartAgent(*user, "cat > /dev/null\nexec sleep 600");
    ASSERT_TRUE(WaitFor([&] { return FilesIn(user->Spool()).empty(); })) << AgentLog(*user);
    const std::string handed = PrintThePlan();
    ASSERT_TRUE(WaitFor([&] {
        return cups->StatusOf(handed).state == "pending-held" &&
               ReadTextFile(StandInLog(*user)).find("start") != std::string::npos;
    })) << cups->JobLog();
    ExpectNothingOfTheJob(SeenByOthersUntilIdle(), "handed to the agent");

    ASSERT_EQ(Shell(user->As() + cups->Client() + "cancel " + handed).exitCode, 0);
    ExpectNothingOfTheJob(SeenByOthers(), "cancelled while handed to the agent");
}

TEST_F(JobDetailsTest, AJobConvertedOnThePrintServerNamesNobodyWhateverItsEnd) {
    SetDocumentsFolder(*user);
    const std::string slow = StandInProgram(*user, "cat > /dev/null\nsleep 3");
    const std::string program = "program = " + ConversionProgramFor(*cups) + "\n";
    struct Case {
        const char* name;
        std::string settings;
        std::string job;
        bool readOnlyDocuments = false;
    } cases[] = {
        {"converting", "program = " + slow + "\n", job},
        {"stopped at the time limit", program + "time-limit = 2\n",
         JobFile("endless.ps", "%!PS\n{} loop\n")},
        {"documents folder read-only", program, job, true},
        {"failed", program, JobFile("bad.ps", "%!PS\nscrivantoHasNoSuchOperator\n")},
    };
    for (const Case& c : cases) {
        cups->SetPrinterConfig("without-agent = convert\n" + c.settings);
        user->Run("mkdir -p Dokumente && chmod " +
                  std::string(c.readOnlyDocuments ? "500" : "700") + " Dokumente");
        const Ran lp = Print(*user, c.job, kTitle);
        ASSERT_EQ(lp.exitCode, 0) << c.name << ": " << lp.output;
        ExpectNothingOfTheJob(SeenByOthersUntilIdle(), c.name);
    }
}

// The printer's message keeps the last error for everyone to read.
TEST_F(JobDetailsTest, AJobRefusedForItsUserNamesNobody) {
    ASSERT_EQ(Shell(cups->Client() + "lpadmin -p Scrivanto -o printer-op-policy=default").exitCode,
              0);
    PrintThePlan();
    const std::string seen = SeenByOthersUntilIdle();
    EXPECT_NE(cups->JobLog().find("could not be proven"), std::string::npos) << cups->JobLog();
    ExpectNothingOfTheJob(seen, "refused");
}

}  // namespace
