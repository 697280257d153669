// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto` finds its dialogs in the helper folder of an installation
// (bin/../libexec/scrivanto), and beside itself in a build tree.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_environment.h"

namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    const char* dialogsFolder;  // relative to the program's own folder; null: none
    const char* expectedMessage;
};

TEST(HelperProgramsTest, TheProgramFindsItsDialogsWhereTheyAreInstalled) {
    // Without a desktop the dialogs program says so: that message shows it
    // was found and started.
    const char* kDialogsStarted = "the options dialog needs a desktop session";
    const Layout layouts[] = {
        {"installed", "../libexec/scrivanto", kDialogsStarted},
        {"build tree", ".", kDialogsStarted},
        {"no dialogs", nullptr, "scrivanto: the options dialog cannot be started."},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TempFolder root;
        const fs::path programs = fs::path(root.path()) / "Отчёты 2026" / "bin";
        fs::create_directories(programs);
        fs::copy_file(SCRIVANTO_BINARY, programs / "scrivanto");
        if (layout.dialogsFolder != nullptr) {
            const fs::path helpers = programs / layout.dialogsFolder;
            fs::create_directories(helpers);
            fs::copy_file(SCRIVANTO_DIALOGS, helpers / "scrivanto-dialogs");
        }
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                    (programs / "scrivanto").string() + "' < /dev/null 2> '" +
                                    root.file("err") + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
        const std::string err = ReadTextFile(root.file("err"));
        EXPECT_NE(err.find(layout.expectedMessage), std::string::npos) << err;
    }
}

}  // namespace
