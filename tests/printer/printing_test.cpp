// SPDX-License-Identifier: AGPL-3.0-or-later
// Printing with lp through the private scheduler in the server setting: a
// job whose user runs no agent becomes a PDF in that user's documents
// folder, named and titled after what the application called it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "printer/login_defs.h"
#include "tests/printer/cups_fixture.h"
#include "tests/support/pdf_inspect.h"
#include "tests/support/test_environment.h"

namespace {

TEST_F(ServerPrintingTest, PostScriptTextAndPdfBecomePdfsWithTheApplicationsTitle) {
    const std::string twoPages = JobFile("report.ps", PostScriptJob(2, "internal-name.ps"));
    const std::string text = JobFile("notes.txt", "Hello from a text file\n");
    const std::string pdf = JobPdf("scan.pdf", twoPages);

    struct Case {
        const char* name;
        std::string file;
        std::string title;  // as the application gives it; empty: lp's own
        std::string pdfName;
        const char* pages;
        std::string pdfTitle;
        const char* text;  // nothing: CUPS's text filter embeds fonts without a text map
    } cases[] = {
        {"PostScript", twoPages, "Bericht über Größe", "Bericht über Größe.pdf", "2",
         "Bericht über Größe", "Page 2"},
        {"text file", text, "", "notes.txt.pdf", "1", "notes.txt", nullptr},
        {"PDF file", pdf, "Quarterly Report", "Quarterly Report.pdf", "2", "Quarterly Report",
         "Page 1"},
        // Printed again: a new name, the first file stays.
        {"PostScript again", twoPages, "Bericht über Größe", "Bericht über Größe (2).pdf", "2",
         "Bericht über Größe", "Page 1"},
    };
    for (const Case& c : cases) {
        const Ran lp = Print(*user, c.file, c.title);
        ASSERT_EQ(lp.exitCode, 0) << c.name << ": " << lp.output;
        ASSERT_TRUE(WaitFor([&] { return Arrived(c.pdfName); }))
            << c.name << ": " << ::testing::PrintToString(FilesIn(Documents())) << cups->JobLog();
        const std::string path = Documents() + "/" + c.pdfName;
        const std::string info = PdfInfo(path);
        EXPECT_EQ(PdfInfoField(info, "Pages"), c.pages) << c.name;
        EXPECT_EQ(PdfInfoField(info, "Title"), c.pdfTitle) << c.name;
        const std::string words = Shell("pdftotext " + Quote(path) + " -").output;
        if (c.text != nullptr) {
            EXPECT_NE(words.find(c.text), std::string::npos) << c.name << ": " << words;
        }
        EXPECT_EQ(Shell("stat -c %U " + Quote(path)).output, user->Name() + "\n") << c.name;
        // What any new file of the user gets, not the backend's private mode.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%o\n", 0666 & ~ReadLoginDefs().umask);
        EXPECT_EQ(Shell("stat -c %a " + Quote(path)).output, mode) << c.name;
    }
    EXPECT_EQ(FilesIn(Documents()).size(), std::size(cases));
    // The conversions read the user's settings and never wrote them.
    EXPECT_FALSE(std::filesystem::exists(user->Home() + "/.config/Tavrol"));
}

// The administrator's "parallel-conversion = no" reaches the program as
// --single-instance; otherwise the user's settings decide.
TEST_F(ServerPrintingTest, ParallelConversionSettingReachesTheProgram) {
    const std::string job = JobFile("report.ps", PostScriptJob(2, "Отчёты 2026"));
    const std::string program = StandInProgram(*user);
    struct Case {
        const char* setting;
        bool singleInstance;
    } cases[] = {
        {"", false}, {"parallel-conversion = no\n", true}, {"parallel-conversion = yes\n", false}};
    for (const Case& c : cases) {
        std::filesystem::remove(StandInLog(*user));
        cups->SetPrinterConfig("without-agent = convert\nprogram = " + program + "\n" + c.setting);
        Print(*user, job);
        ASSERT_TRUE(WaitFor([&] {
            return ReadTextFile(StandInLog(*user)).ends_with("end\n") && cups->Idle();
        })) << c.setting;
        const std::string log = ReadTextFile(StandInLog(*user));
        EXPECT_EQ(log.find(" --single-instance") != std::string::npos, c.singleInstance)
            << c.setting << log;
    }
}

}  // namespace
