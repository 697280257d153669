// SPDX-License-Identifier: AGPL-3.0-or-later
// One local user printing under another's name: the scheduler refuses a name
// its client cannot prove, and the backend refuses every job of a queue
// whose scheduler takes any name claimed. Nothing reaches anyone.
#include <cups/backend.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/printer/cups_fixture.h"
#include "tests/support/test_environment.h"

namespace {

constexpr const char* kBait = "Invoice from your bank";

std::vector<std::string> PdfsIn(const std::string& folder) {
    std::vector<std::string> pdfs;
    for (const std::string& name : FilesIn(folder)) {
        if (name.ends_with(".pdf")) pdfs.push_back(name);
    }
    return pdfs;
}

class ForgedUserTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Who runs no agent gets the PDF at once; the victim runs one, so a
        // job reaching them would open a dialog in their session.
        cups->SetPrinterConfig("without-agent = convert\nprogram = " + ConversionProgramFor(*cups) +
                               "\n");
        documents = SetDocumentsFolder(*user);
        agent = StartAgent(*user);
        job = JobFile("invoice.ps", PostScriptJob(1, "Rechnung"));
    }

    // lp as `who` under the name `claimed`, with no terminal to ask for a
    // password on.
    Ran PrintClaiming(const ThrowawayUser& who, const std::string& claimed) const {
        return Shell(who.As() + cups->Client() + "setsid -w lp -U " + Quote(claimed) +
                     " -d Scrivanto -t " + Quote(kBait) + " " + Quote(job) + " < /dev/null");
    }

    // Nothing of any job reached the victim: no dialog, no PDF, no kept job.
    void ExpectVictimUntouched() const {
        EXPECT_EQ(ReadTextFile(StandInLog(*user)), "");
        EXPECT_TRUE(FilesIn(documents).empty()) << ::testing::PrintToString(FilesIn(documents));
        EXPECT_TRUE(FilesIn(user->Spool()).empty());
    }

    std::string documents;
    std::unique_ptr<Background> agent;
    std::string job;
};

TEST_F(ForgedUserTest, AnotherUsersOrRootsNameIsRefusedAndOnlyTheOwnNamePrints) {
    ThrowawayUser attacker(cups->Root() + "/home", "b");
    const std::string attackersDocuments = SetDocumentsFolder(attacker);
    const std::vector<std::string> rootsPdfs = PdfsIn("/root");
    for (const std::string& claimed : {user->Name(), std::string("root")}) {
        const Ran lp = PrintClaiming(attacker, claimed);
        EXPECT_NE(lp.exitCode, 0) << claimed << ": " << lp.output;
    }
    // Jobs are printed in order: once the attacker's own PDF is there, any
    // forged job before it would have been delivered.
    const Ran own = PrintClaiming(attacker, attacker.Name());
    ASSERT_EQ(own.exitCode, 0) << own.output;
    ASSERT_TRUE(WaitFor([&] { return !PdfsIn(attackersDocuments).empty() && cups->Idle(); }))
        << cups->JobLog();
    EXPECT_EQ(PdfsIn(attackersDocuments), std::vector<std::string>{std::string(kBait) + ".pdf"});
    ExpectVictimUntouched();
    const std::vector<std::string> rootsPdfsNow = PdfsIn("/root");
    EXPECT_EQ(rootsPdfsNow, rootsPdfs);
    // A root job that got through must not stay in root's home.
    for (const std::string& name : rootsPdfsNow) {
        if (name.starts_with(kBait)) std::filesystem::remove("/root/" + name);
    }
}

TEST_F(ForgedUserTest, AQueueTakingAnyNameHasItsJobsRefusedByTheBackend) {
    struct Case {
        const char* name;
        const char* install;
        const char* refusing;  // what the job was sent to
    } cases[] = {
        {"queue", "install", "the queue"},
        // The class decides, as the job went to the class.
        {"class of the server setting", "install --server", "the class"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Kestrum(*cups, "remove").exitCode, 0) << c.name;
        const Ran install = Kestrum(*cups, std::string(c.install) + " --ppd " + SCRIVANTO_PPD_FILE);
        ASSERT_EQ(install.exitCode, 0) << c.name << ": " << install.output;
        const Ran permissive =
            Shell(cups->Client() + "lpadmin -p Scrivanto -o printer-op-policy=default");
        ASSERT_EQ(permissive.exitCode, 0) << c.name << ": " << permissive.output;
        const Ran lp = Print(*user, job, kBait);
        ASSERT_EQ(lp.exitCode, 0) << c.name << ": " << lp.output;
        ASSERT_TRUE(WaitFor([&] { return cups->Idle(); })) << c.name;
        const std::string log = cups->JobLog();
        EXPECT_NE(log.find("The job's user could not be proven: " + std::string(c.refusing) +
                           " \"Scrivanto\" lets anyone print under any name"),
                  std::string::npos)
            << c.name << ": " << log;
        EXPECT_NE(log.find("\"kestrum install\" sets the policy \"authenticated\""),
                  std::string::npos)
            << c.name;
        ExpectVictimUntouched();
    }
}

TEST_F(ForgedUserTest, WithoutTheSchedulersWordOnTheQueueTheBackendDeliversNothing) {
    struct Case {
        const char* name;
        const char* environment;
        const char* says;
    } cases[] = {
        {"no queue named", "PRINTER=", "could not be proven: the scheduler named no queue"},
        {"scheduler not answering", "CUPS_SERVER=/nonexistent/cups.sock",
         "could not be proven: the scheduler did not tell the policy of the queue \"Scrivanto\""},
    };
    for (const Case& c : cases) {
        const Ran run = RunBackend(user->Name(), kBait, job, c.environment);
        EXPECT_EQ(run.exitCode, CUPS_BACKEND_CANCEL) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
    }
    ExpectVictimUntouched();
}

}  // namespace
