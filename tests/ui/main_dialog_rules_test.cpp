// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/main_dialog_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "settings/security_choice.h"
#include "tests/support/level_settings.h"
#include "ui/help_addresses.h"
#include "ui/properties_rules.h"

namespace {

// Tests the main window's decisions as free functions on a settings object, with no presenter and
// no view. Choosing a folder and converting are passed in as callbacks, so a test can answer for
// the user and record what was asked. The results come back in two ways: as changes to the
// settings, and as return values that say what the window should show. An empty optional in a
// return value carries meaning, such as a row left alone, a folder that cannot be opened or a pick
// that was accepted.
constexpr const char* kAskFolder = "Please select a specific folder.";

TEST(DialogModeRule, JobOnlyWithAUsableStandardInput) {
    // The mode is checked through the button text it leads to; the flag says whether standard
    // input is usable.
    EXPECT_EQ(DefaultButtonText(DecideMode(true)), "Create PDF");
    EXPECT_EQ(DefaultButtonText(DecideMode(false)), "Save");
}

TEST(FolderRowRule, SaveAsDecidesLabelAndButton) {
    ConversionSettings settings;
    settings.specificFolder = "/data/pdf/";
    // A folder is stored, but saveAs is still at "Ask", so the prompt hides it.
    FolderRow row = InitialFolderRow(settings);
    EXPECT_EQ(row.label, kAskFolder);
    EXPECT_FALSE(row.openFolderEnabled);

    settings.saveAs = 1;
    settings.specificFolder.clear();  // enabled with an empty label
    row = InitialFolderRow(settings);
    EXPECT_EQ(row.label, "");
    EXPECT_TRUE(row.openFolderEnabled);
}

TEST(SaveAsHandler, ChosenFolderIsStoredWithTrailingSeparator) {
    ConversionSettings settings;
    settings.specificFolder = "/start/";
    std::vector<std::string> asked;
    // The chooser starts from the stored folder, and recording the argument also shows that it was
    // asked once.
    const SaveAsOutcome outcome = HandleSaveAsChange(settings, 1, [&](const std::string& start) {
        asked.push_back(start);
        return std::optional<std::string>("/home/u/out");
    });
    EXPECT_EQ(asked, std::vector<std::string>{"/start/"});
    EXPECT_EQ(outcome.listSelection, 1);
    ASSERT_TRUE(outcome.folderRow);
    EXPECT_EQ(outcome.folderRow->label, "/home/u/out/");
    EXPECT_TRUE(outcome.folderRow->openFolderEnabled);
    EXPECT_EQ(settings.specificFolder, "/home/u/out/");
    EXPECT_EQ(settings.saveAs, 1);
}

TEST(SaveAsHandler, CancelledChoiceReturnsToAskAndChangesNothingElse) {
    ConversionSettings settings;
    // Starts at 1, so the fall back to 0 after the cancel can be seen.
    settings.saveAs = 1;
    settings.specificFolder = "/kept/";
    const SaveAsOutcome outcome = HandleSaveAsChange(
        settings, 1, [](const std::string&) { return std::optional<std::string>(); });
    EXPECT_EQ(outcome.listSelection, 0);
    // No row means that the label and the button stay as they are.
    EXPECT_FALSE(outcome.folderRow);
    EXPECT_EQ(settings.saveAs, 0);
    EXPECT_EQ(settings.specificFolder, "/kept/");
}

TEST(SaveAsHandler, AskEntryKeepsTheFolderButDisablesOpenFolder) {
    ConversionSettings settings;
    settings.saveAs = 1;
    settings.specificFolder = "/kept/";
    bool asked = false;
    const SaveAsOutcome outcome = HandleSaveAsChange(settings, 0, [&](const std::string&) {
        asked = true;
        // Would replace the stored folder if the chooser were called by mistake.
        return std::optional<std::string>("/other");
    });
    EXPECT_FALSE(asked);
    ASSERT_TRUE(outcome.folderRow);
    EXPECT_EQ(outcome.folderRow->label, kAskFolder);
    EXPECT_FALSE(outcome.folderRow->openFolderEnabled);
    EXPECT_EQ(settings.saveAs, 0);
    EXPECT_EQ(settings.specificFolder, "/kept/");
}

// One OK press: userPasswordUser is copied to useOpenPassword and userPasswordOwner to
// useOwnerPassword. An empty converted means that no conversion may start.
struct OkCase {
    const char* name;
    DialogMode mode;
    int32_t userPasswordUser;
    int32_t userPasswordOwner;
    std::optional<SecurityVariant> converted;
};

class OkHandler : public testing::TestWithParam<OkCase> {};

TEST_P(OkHandler, TakesOverListsThenConvertsOnlyInJobMode) {
    ConversionSettings settings;
    settings.useOpenPassword = GetParam().userPasswordUser;
    settings.useOwnerPassword = GetParam().userPasswordOwner;
    std::optional<SecurityVariant> converted;
    ConversionSettings seenByConversion;
    // The selections are in the order save as, after finished, compatibility and preset. The -1 is
    // stored as it is, without being moved into range.
    HandleOk(settings, GetParam().mode, ListSelections{1, 2, -1, 4}, [&](SecurityVariant v) {
        converted = v;
        // A copy taken inside the callback, because the settings after HandleOk returns would not
        // show which came first.
        seenByConversion = settings;
    });
    EXPECT_EQ(settings.saveAs, 1);
    EXPECT_EQ(settings.afterFinished, 2);
    EXPECT_EQ(settings.compatibility, -1);
    EXPECT_EQ(settings.preset, 4);
    // Comparing the optionals catches a missing conversion, an unwanted one and a wrong variant
    // alike.
    EXPECT_EQ(converted, GetParam().converted);
    if (converted) {
        EXPECT_EQ(seenByConversion.afterFinished, 2);  // lists taken over first
    }
}

// The owner password decides when both are set, so "Both" gives the same variant as "OwnerOnly".
// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, OkHandler,
    testing::Values(OkCase{"SettingsOnlyNeverConverts", DialogMode::SettingsOnly, 1, 1, {}},
                    OkCase{"Plain", DialogMode::Job, 0, 0, SecurityVariant::Plain},
                    OkCase{"OpenPassword", DialogMode::Job, 1, 0, SecurityVariant::OpenPassword},
                    OkCase{"OwnerOnly", DialogMode::Job, 0, 1,
                           SecurityVariant::OwnerAndPermissions},
                    OkCase{"Both", DialogMode::Job, 1, 1, SecurityVariant::OwnerAndPermissions}),
    [](const auto& info) { return info.param.name; });

TEST(OpenFolderRule, OpensOnlyWhatExists) {
    ConversionSettings settings;
    // With no stored folder there is nothing to open.
    EXPECT_EQ(FolderToOpen(settings), std::nullopt);
    settings.specificFolder = testing::TempDir();
    EXPECT_EQ(FolderToOpen(settings), testing::TempDir());
    settings.specificFolder = testing::TempDir() + "/no-such-folder-here/";
    // The caller gets the same empty answer for a missing folder as for an unset one.
    EXPECT_EQ(FolderToOpen(settings), std::nullopt);
    // A file left where the folder was is nothing to open either.
    const std::string file = testing::TempDir() + "/Отчёты 2026";
    ASSERT_TRUE(ReplaceFileContent(file, "not a folder"));
    settings.specificFolder = file;
    EXPECT_EQ(FolderToOpen(settings), std::nullopt);
    RemoveFile(file);
}

TEST(ListHandlers, StoreTheSelectionAtOnce) {
    ConversionSettings settings;
    StoreOutputParam(settings, 3);
    StorePDFCompatibility(settings, 2);
    EXPECT_EQ(settings.preset, 3);
    EXPECT_EQ(settings.compatibility, 2);
}

// The note beside the level says what the chosen encryption makes of it.
TEST(CompatibilityNote, TellsWhereTheWrittenVersionDiffersFromTheChosenOne) {
    // Levels are list positions: 4 is PDF 1.7, 5 is 2.0 and 6 is the archive level. With openBox
    // at 0 no password is set and the note stays empty. Method 1 is RC4 and 0 is AES; the unknown
    // method 7 is treated as AES. A version can be raised, as for level 0, or lowered, as for
    // level 5 with RC4.
    struct Case {
        int32_t level;
        int32_t openBox;
        int32_t method;
        const char* note;
    } cases[] = {
        {0, 0, 0, ""},
        {5, 0, 0, ""},
        {4, 1, 0, ""},
        {5, 1, 0, ""},
        {2, 1, 1, ""},
        {0, 1, 0, "256-bit AES needs PDF 1.7, so the PDF is written as 1.7."},
        {3, 1, 7, "256-bit AES needs PDF 1.7, so the PDF is written as 1.7."},
        {0, 1, 1, "128-bit RC4 needs PDF 1.4, so the PDF is written as 1.4."},
        {5, 1, 1, "PDF 2.0 has no 128-bit RC4, so the PDF is written as 1.7."},
        {6, 1, 0, kArchiveForbidsPasswords},
        {6, 0, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompatibilityNote(LevelSettings(c.level, c.openBox, c.method)), c.note)
            << c.level << " " << c.method;
    }
}

TEST(ListHandlers, ArchiveLevelIsRefusedWhileAPasswordIsSet) {
    // Each password box is tried alone, so either one has to be enough for the refusal.
    for (const auto box :
         {&ConversionSettings::useOpenPassword, &ConversionSettings::useOwnerPassword}) {
        ConversionSettings settings;
        settings.compatibility = 4;
        settings.*box = 1;
        EXPECT_EQ(StorePDFCompatibility(settings, 6), kArchiveForbidsPasswords);
        // A refused level leaves the stored one in place.
        EXPECT_EQ(settings.compatibility, 4);
        // Clearing the box is the one change before the same pick is accepted.
        settings.*box = 0;
        EXPECT_EQ(StorePDFCompatibility(settings, 6), std::nullopt);
        EXPECT_EQ(settings.compatibility, 6);
    }
}

TEST(HelpAddresses, ThreeCommandsOnTheVendorsPlainWebSite) {
    EXPECT_EQ(HelpAddress(kCmdOnlineHelp),
              "http://www.tavrol.example/help-scrivanto.html?from=Scrivanto");
    EXPECT_EQ(HelpAddress(kCmdEmailSupport), "mailto:support@tavrol.example");
    EXPECT_EQ(HelpAddress(kCmdCheckForUpdate),
              "http://www.tavrol.example/scrivanto.html?from=Scrivanto");
    // An unknown command has no address instead of falling back to one of the three.
    EXPECT_EQ(HelpAddress(1014), std::nullopt);
}

TEST(PropertiesOk, TrimsBothEndsAndKeepsInnerWhiteSpace) {
    ConversionSettings settings;
    settings.keepProperties = 1;
    // The fields are title, author, subject and keywords. The author is nothing but white space
    // and ends up empty, while the double space inside the title stays.
    ApplyPropertiesOk(settings, {"  Annual  Report  ", " \t\r\n\v\f", "", "\tk1, k2\n"});
    EXPECT_EQ(settings.title, "Annual  Report");
    EXPECT_EQ(settings.author, "");
    EXPECT_EQ(settings.subject, "");
    EXPECT_EQ(settings.keywords, "k1, k2");
    EXPECT_EQ(settings.keepProperties, 1);
    // The flag is stored by its own call; applying the fields above left it at 1.
    StorePropertiesAlways(settings, false);
    EXPECT_EQ(settings.keepProperties, 0);
}

}  // namespace
