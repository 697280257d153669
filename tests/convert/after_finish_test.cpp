// SPDX-License-Identifier: AGPL-3.0-or-later
// The after-finish actions against stand-ins for the desktop's tools, put
// first on PATH so the real desktop is never touched.
#include "convert/after_finish.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/convert/recording_ui.h"
#include "tests/support/test_environment.h"

namespace {

constexpr const char* kSavedAs = "\nThe PDF was saved as\n";

class AfterFinishTest : public ::testing::Test {
protected:
    // A stand-in tool that records its arguments in `<name>.log`.
    void Tool(const std::string& name, const std::string& body) {
        const std::string path = tools.file(name);
        std::ofstream(path) << "#!/bin/sh\necho \"$@\" >> '" << tools.file(name + ".log") << "'\n"
                            << body << "\n";
        ::chmod(path.c_str(), 0755);
    }
    std::string Log(const std::string& name) { return ReadTextFile(tools.file(name + ".log")); }
    // The viewer is started without waiting, so its log may come late.
    std::string LogOnceItHolds(const std::string& name, std::size_t bytes) {
        for (int i = 0; i < 200 && Log(name).size() < bytes; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Log(name);
    }

    TempFolder tools;
    ScopedProcessVariable path{"PATH", tools.path() + ":" + std::getenv("PATH")};
    RecordingUi ui;
};

// Each failure names what is missing in Linux terms and where the PDF is.
TEST_F(AfterFinishTest, MailResultsMapToTheirMessages) {
    const std::pair<int, const char*> cases[] = {
        {0, nullptr},
        {3, "No mail program is set up."},
        {4, "The mail program could not create the message."},
        {2, "The mail program could not create the message."},
    };
    for (const auto& [exitCode, message] : cases) {
        Tool("xdg-email", "exit " + std::to_string(exitCode));
        ui.warnings.clear();
        RunAfterFinishedAction(1, "/docs/a b.pdf", ui);
        if (message) {
            ASSERT_EQ(ui.warnings.size(), 1u) << exitCode;
            EXPECT_EQ(ui.warnings[0], std::string(message) + kSavedAs + "/docs/a b.pdf");
        } else {
            EXPECT_TRUE(ui.warnings.empty()) << exitCode;
        }
    }
    EXPECT_NE(Log("xdg-email").find("--attach /docs/a b.pdf"), std::string::npos);
}

TEST_F(AfterFinishTest, NoMailToolAtAll) {
    const ScopedProcessVariable onlyTools("PATH",
                                          tools.path());  // nothing but the empty tool folder
    RunAfterFinishedAction(1, "/docs/a.pdf", ui);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], std::string("The mail hand-over tool xdg-email is not installed.") +
                                  kSavedAs + "/docs/a.pdf");
}

TEST_F(AfterFinishTest, ViewerOpensOnlyWhenADefaultApplicationIsRegistered) {
    Tool("xdg-open", "");
    Tool("xdg-mime", "");  // prints nothing: no default application
    RunAfterFinishedAction(0, "/docs/a.pdf", ui);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Log("xdg-open"), "");
    // Never silence: the user learns what is missing and where the PDF is.
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0],
              std::string("No program to open PDF files is set up.") + kSavedAs + "/docs/a.pdf");
    ui.warnings.clear();

    Tool("xdg-mime", "echo org.example.Viewer.desktop");
    for (const int value : {0, 7, -1}) RunAfterFinishedAction(value, "/docs/a.pdf", ui);
    const std::string opened = "/docs/a.pdf\n/docs/a.pdf\n/docs/a.pdf\n";
    EXPECT_EQ(LogOnceItHolds("xdg-open", opened.size()), opened);
    EXPECT_NE(Log("xdg-mime").find("query default application/pdf"), std::string::npos);
    EXPECT_TRUE(ui.warnings.empty());
}

}  // namespace
