// SPDX-License-Identifier: AGPL-3.0-or-later
// Printing with lp to a user whose desktop runs the agent: the real options
// dialog opens on an X display of the test's own (Xvfb), and the test
// answers it with the keyboard as the user would (xdotool).
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/printer/cups_fixture.h"
#include "tests/printer/virtual_display.h"
#include "tests/support/pdf_inspect.h"
#include "tests/support/test_environment.h"

namespace {

constexpr const char* kOptionsDialog = "Scrivanto";
constexpr const char* kSaveDialog = "Select a Filename to Save";

class DialogPrintingTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (Shell("command -v Xvfb && command -v xdotool && command -v xmodmap").exitCode != 0)
            GTEST_SKIP()
                << "Xvfb, xdotool and xmodmap are needed (tools/install-deps installs them)";
        display = std::make_unique<VirtualDisplay>(cups->Root() + "/log/xvfb");
        documents = SetDocumentsFolder(*user);
        // "DoNothing" after the conversion, so no viewer starts; the
        // session's folders lie in the home, removed with it.
        const Ran prepared = user->Run(
            "mkdir -p Dokumente .config/Tavrol/Scrivanto .cache tmp && mkdir -m 700 run && "
            "printf '[General Settings]\\nAfterFinished=2\\n' > "
            ".config/Tavrol/Scrivanto/Settings.ini");
        ASSERT_EQ(prepared.exitCode, 0) << prepared.output;
    }

    void TearDown() override {
        // The agent first: the dialogs it started end with their display.
        agent.reset();
        display.reset();
    }

    // The agent as the desktop session starts it, with the build's program.
    void StartDesktopAgent() {
        const std::string& home = user->Home();
        // Nobody listens at that bus: notifications fail at once and start
        // nothing that could outlive the test.
        agent = StartAgentCommand(
            *user, "DISPLAY=" + display->Name() +
                       " QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=" + Quote(home + "/.config") +
                       " XDG_DATA_HOME=" + Quote(home + "/.local/share") + " XDG_CACHE_HOME=" +
                       Quote(home + "/.cache") + " XDG_RUNTIME_DIR=" + Quote(home + "/run") +
                       " TMPDIR=" + Quote(home + "/tmp") +
                       " DBUS_SESSION_BUS_ADDRESS=" + Quote("unix:path=" + home + "/run/no-bus") +
                       " " + Quote(SCRIVANTO_BINARY) + " --agent");
    }

    std::string Explain() const {
        return "\nagent's log:\n" + AgentLog(*user) + "\njobs:\n" + cups->JobLog();
    }

    // The options dialog of the next job (a program not answered yet); it
    // must be the only one on the screen.
    ::testing::AssertionResult NextDialog(ShownWindow& dialog) const {
        const auto shown = display->WaitForWindow(kOptionsDialog, answered);
        if (!shown) return ::testing::AssertionFailure() << "no options dialog came" << Explain();
        dialog = *shown;
        for (const ShownWindow& other : display->WindowsTitled(kOptionsDialog)) {
            if (other.pid != dialog.pid)
                return ::testing::AssertionFailure()
                       << "two programs show a dialog at once: " << dialog.pid << " and "
                       << other.pid;
        }
        return ::testing::AssertionSuccess();
    }

    // Presses "Create PDF" (the default button), answers the save dialog
    // with `path` (nothing: the proposed name) and waits for the program's
    // end.
    ::testing::AssertionResult CreatePdf(const ShownWindow& dialog, const std::string& path = {}) {
        if (!display->Press(dialog, "Return"))
            return ::testing::AssertionFailure() << "cannot press Create PDF";
        const auto save = display->WaitForWindow(kSaveDialog, answered);
        if (!save) return ::testing::AssertionFailure() << "no save dialog came" << Explain();
        if (!path.empty() && !(display->Press(*save, "ctrl+a") && display->Type(*save, path)))
            return ::testing::AssertionFailure() << "cannot type " << path;
        if (!display->Press(*save, "Return"))
            return ::testing::AssertionFailure() << "cannot answer the save dialog";
        answered.push_back(dialog.pid);
        if (!WaitFor([&] { return ::kill(dialog.pid, 0) != 0; }, 60))
            return ::testing::AssertionFailure()
                   << "the program did not end; windows titled Scrivanto: "
                   << display->WindowsTitled(kOptionsDialog).size() << Explain();
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Background> agent;
    std::string documents;
    std::vector<pid_t> answered;
};

struct MadePdf {
    std::string path;
    const char* pages;
    std::string title;
};

void ExpectPdf(const MadePdf& expected, const std::string& context) {
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(expected.path); }, 10))
        << context << ": no " << expected.path;
    const std::string info = PdfInfo(expected.path);
    EXPECT_EQ(PdfInfoField(info, "Pages"), expected.pages) << context;
    EXPECT_EQ(PdfInfoField(info, "Title"), expected.title) << context;
}

TEST_F(DialogPrintingTest, JobsPrintedWhileTheAgentRunsOpenTheDialogAndBecomePdfs) {
    StartDesktopAgent();
    const std::string postScript = JobFile("report.ps", PostScriptJob(2, "internal-name.ps"));
    struct Case {
        const char* name;
        std::string file;
        std::string title;  // as the application gives it; empty: lp's own
        std::string typed;  // into the save dialog; empty: its proposal taken
        MadePdf pdf;
    } cases[] = {
        {"PostScript",
         postScript,
         "Bericht über Größe",
         "",
         {documents + "/Bericht über Größe.pdf", "2", "Bericht über Größe"}},
        {"text file",
         JobFile("notes.txt", "Hello from a text file\n"),
         "",
         documents + "/Notizen.pdf",
         {documents + "/Notizen.pdf", "1", "notes.txt"}},
        {"PDF file",
         JobPdf("scan.pdf", postScript),
         "Quarterly Report",
         user->Home() + "/Quartalsübersicht.pdf",
         {user->Home() + "/Quartalsübersicht.pdf", "2", "Quarterly Report"}},
    };
    // Printed back to back: each dialog comes when the one before is answered.
    for (const Case& c : cases) {
        const Ran lp = Print(*user, c.file, c.title);
        ASSERT_EQ(lp.exitCode, 0) << c.name << ": " << lp.output;
    }
    for (const Case& c : cases) {
        ShownWindow dialog;
        ASSERT_TRUE(NextDialog(dialog)) << c.name;
        ASSERT_TRUE(CreatePdf(dialog, c.typed)) << c.name;
        ExpectPdf(c.pdf, c.name);
    }
    // The agent releases each job once its program has ended.
    ASSERT_TRUE(WaitFor([&] { return cups->Idle() && FilesIn(user->Spool()).empty(); }))
        << Explain();
}

TEST_F(DialogPrintingTest, WithoutAnAgentJobsWaitAndTheAgentOffersThemOneDialogAtATime) {
    for (const auto& [title, pages] : {std::pair{"Erster", 2}, std::pair{"Zweiter", 3}}) {
        const Ran lp =
            Print(*user, JobFile(std::string(title) + ".ps", PostScriptJob(pages, "x")), title);
        ASSERT_EQ(lp.exitCode, 0) << lp.output;
    }
    // Held for the user, not waiting for the printer.
    ASSERT_TRUE(WaitFor([&] { return cups->Idle(); })) << Explain();
    ASSERT_EQ(FilesIn(user->Spool()).size(), 2u) << Explain();

    StartDesktopAgent();
    ShownWindow first;
    ASSERT_TRUE(NextDialog(first));
    // However long the first stays open, the second job waits for it.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ShownWindow stillFirst;
    ASSERT_TRUE(NextDialog(stillFirst));
    EXPECT_EQ(stillFirst.pid, first.pid);
    ASSERT_TRUE(CreatePdf(first));
    ExpectPdf({documents + "/Erster.pdf", "2", "Erster"}, "first job");
    EXPECT_FALSE(std::filesystem::exists(documents + "/Zweiter.pdf"));

    ShownWindow second;
    ASSERT_TRUE(NextDialog(second));
    ASSERT_TRUE(CreatePdf(second));
    ExpectPdf({documents + "/Zweiter.pdf", "3", "Zweiter"}, "second job");
    EXPECT_TRUE(WaitFor([&] { return FilesIn(user->Spool()).empty(); }));
}

}  // namespace
