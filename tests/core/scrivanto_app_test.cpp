// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/scrivanto_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/core/settings_printer.h"
#include "tests/support/test_environment.h"

namespace {

namespace fs = std::filesystem;

// Takes CScrivantoApp through its start and exit steps and checks the folders, files and settings
// that result. InitInstance works out the folders, loads the settings and then calls the runner it
// is given; ExitInstance writes the settings back. Where a test uses a TemporaryHome, it must
// exist before the app looks up its folders, and single variables are overridden after it. The
// expected program folder is found independently of the app, by resolving the /proc/self/exe link.
std::string TestProgramFolder() {
    return fs::canonical("/proc/self/exe").parent_path().string() + "/";
}

TEST(CScrivantoApp, ProgramFolderIsTheRunningProgramsFolderWithItsSeparator) {
    CScrivantoApp app;
    app.InitProgramFolder();
    EXPECT_EQ(app.m_programFolder, TestProgramFolder());
}

TEST(CScrivantoApp, StartsAllEmptyAndZero) {
    const CScrivantoApp app;
    EXPECT_EQ(app.m_programFolder, "");
    EXPECT_EQ(app.m_settingsFolder, "");
    EXPECT_EQ(app.m_settingsFilePath, "");
    EXPECT_EQ(app.m_outputFilePath, "");
    EXPECT_EQ(app.m_settings, ConversionSettings{});
    // Loading without a file gives compatibility 1, so the defaults that are not zero come from
    // LoadSettings and not from constructing the app.
    EXPECT_EQ(app.m_settings.disallowCopy, 0);
    EXPECT_EQ(app.m_settings.compatibility, 0);
}

struct ConfigHomeCase {
    const char* name;
    std::optional<std::string> configHome;  // relative to the temporary root
    std::string expectedBase;               // relative to the temporary root
};

// Made only when the settings are saved: a run that just reads them leaves
// nothing behind.
TEST(CScrivantoApp, SettingsFolderLiesUnderTheConfigHomeAndIsCreatedWhenSaved) {
    const ConfigHomeCase cases[] = {
        {"without trailing slash", "/config", "/config/"},
        {"with trailing slash", "/config/", "/config/"},
        {"unset: ~/.config, created when missing", std::nullopt, "/home/.config/"},
        {"empty counts as unset", "", "/home/.config/"},
        {"relative path counts as unset", "relative/config", "/home/.config/"},
    };
    for (const auto& c : cases) {
        // A new home for each case: folders made by an earlier save would break the check that
        // nothing exists yet.
        const TemporaryHome home;
        std::optional<std::string> value = c.configHome;
        // Only absolute values get the temporary root in front, so "/config" becomes a folder
        // inside it. The empty and the relative value are passed on as they are, because the app
        // has to reject them itself.
        if (value && value->starts_with('/')) *value = home.Root() + *value;
        // Must follow the home, so that this value is the one the app sees; being declared later,
        // it is also destroyed first.
        const ScopedProcessVariable configHome("XDG_CONFIG_HOME", value);

        CScrivantoApp app;
        app.InitSettingsFolder();
        const std::string expected = home.Root() + c.expectedBase + "Tavrol/Scrivanto/";
        EXPECT_EQ(app.m_settingsFolder, expected) << c.name;
        EXPECT_FALSE(fs::exists(home.Root() + c.expectedBase + "Tavrol")) << c.name;
        app.m_settingsFilePath = app.m_settingsFolder + "Settings.ini";
        EXPECT_TRUE(app.SaveSettings()) << c.name;
        EXPECT_TRUE(fs::is_regular_file(app.m_settingsFilePath)) << c.name;
        EXPECT_EQ(FileMode(expected), 0700u) << c.name;
        // One save creates both levels, so both are checked for being closed to other users.
        EXPECT_EQ(FileMode(home.Root() + c.expectedBase + "Tavrol"), 0700u) << c.name;
    }
}

TEST(CScrivantoApp, ExistingSettingsFoldersAreKept) {
    const TemporaryHome home;
    const std::string folder = home.Config() + "/Tavrol/Scrivanto/";
    fs::create_directories(folder);
    WriteTextFile(folder + "Settings.ini", "[General Settings]\nSaveAs=1\n");

    CScrivantoApp app;
    app.InitSettingsFolder();
    EXPECT_EQ(app.m_settingsFolder, folder);
    EXPECT_EQ(ReadTextFile(folder + "Settings.ini"), "[General Settings]\nSaveAs=1\n");
}

TEST(CScrivantoApp, TavrolFileInsteadOfFolderMeansSettingsAreNeverWritten) {
    const TemporaryHome home;
    WriteTextFile(home.Config() + "/Tavrol", "not a folder");

    CScrivantoApp app;
    app.InitSettingsFolder();
    EXPECT_EQ(app.m_settingsFolder, home.Config() + "/Tavrol/Scrivanto/");
    EXPECT_TRUE(fs::is_regular_file(home.Config() + "/Tavrol"));

    app.m_settingsFilePath = app.m_settingsFolder + "Settings.ini";
    // A value other than the default, so that the load at the end has something to replace.
    app.m_settings.preset = 3;
    app.ExitInstance();
    // The path leads through a regular file. fs::exists answers false for that instead of
    // throwing.
    EXPECT_FALSE(fs::exists(app.m_settingsFilePath));
    EXPECT_EQ(ReadTextFile(home.Config() + "/Tavrol"), "not a folder");

    // A load that finds no file resets the record: preset goes from 3 back to 0, and compatibility
    // becomes 1, which a record merely set to zero would not show.
    app.LoadSettings();
    EXPECT_EQ(app.m_settings.preset, 0);
    EXPECT_EQ(app.m_settings.compatibility, 1);
}

TEST(CScrivantoApp, WithoutAnyUserFolderTheProgramFolderIsTheBase) {
    const TemporaryHome home;
    const ScopedProcessVariable noHome("HOME", std::nullopt);
    const ScopedProcessVariable noConfig("XDG_CONFIG_HOME", std::nullopt);
    const std::string tavrol = TestProgramFolder() + "Tavrol";
    // This test works beside the test program, outside the temporary home, so it removes the
    // folder at the end only if it was not there before.
    const bool existedBefore = fs::exists(tavrol);

    CScrivantoApp app;
    app.InitInstance([](CScrivantoApp&) { return 0; });
    EXPECT_EQ(app.m_programFolder, TestProgramFolder());
    EXPECT_EQ(app.m_settingsFilePath, TestProgramFolder() + "Tavrol/Scrivanto/Settings.ini");
    EXPECT_EQ(app.m_settings.specificFolder, TestProgramFolder());

    if (!existedBefore) fs::remove_all(tavrol);
}

TEST(CScrivantoApp, InitInstanceLoadsTheSettingsBeforeTheRunnerAndPassesItsResult) {
    const TemporaryHome home;
    fs::create_directories(home.Config() + "/Tavrol/Scrivanto");
    WriteTextFile(home.Config() + "/Tavrol/Scrivanto/Settings.ini",
                  "[General Settings]\nOutputParam=3\n");

    CScrivantoApp app;
    // Not a value the file holds, so a runner that was never called would show.
    int seenOutputParam = -1;
    const int result = app.InitInstance([&](CScrivantoApp& running) {
        // The runner gets the app itself, not a copy, so what it changes in the settings is what a
        // later ExitInstance writes.
        EXPECT_EQ(&running, &app);
        seenOutputParam = running.m_settings.preset;
        return 7;
    });
    EXPECT_EQ(result, 7);
    EXPECT_EQ(seenOutputParam, 3);
    EXPECT_EQ(app.m_settingsFilePath, home.Config() + "/Tavrol/Scrivanto/Settings.ini");
}

TEST(CScrivantoApp, ProcessesExitingOneAfterTheOtherLeaveTheLastOnesValues) {
    const TemporaryHome home;
    CScrivantoApp first;
    CScrivantoApp second;
    const auto noDialog = [](CScrivantoApp&) { return 0; };
    first.InitInstance(noDialog);
    // Both apps load before either saves, so the second still holds saveAs 0. Its exit writes its
    // whole record over the 1 left by the first: nothing is merged field by field, and the last
    // exit wins.
    second.InitInstance(noDialog);
    first.m_settings.saveAs = 1;
    second.m_settings.afterFinished = 2;
    first.ExitInstance();
    second.ExitInstance();

    CScrivantoApp next;
    next.InitInstance([](CScrivantoApp&) { return 0; });
    EXPECT_EQ(next.m_settings.saveAs, 0);
    EXPECT_EQ(next.m_settings.afterFinished, 2);
}

}  // namespace
