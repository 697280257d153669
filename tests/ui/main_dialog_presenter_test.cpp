// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window's presenter on a fake view: what each control shows as
// the window opens and what each click and pick does to the settings.
#include "ui/main_dialog_presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fake_dialog_services.h"
#include "fake_dialog_view.h"
#include "settings/password_limits.h"
#include "settings/security_choice.h"
#include "ui/dialog_templates.h"
#include "ui/help_addresses.h"
#include "ui/summaries.h"

namespace {

// Drives the presenter without a toolkit and reads the results from three places: the settings,
// the fake view and the fake services. A test fills the settings, builds a presenter over them,
// and then either calls Show or goes straight to a click, a pick or OK. Picks take two steps,
// because the test first moves the selection in the view and then reports it to the presenter. The
// presenter works on the fixture's own objects, so whatever one step leaves there is the starting
// point for the next, and loops have to clear what they want to measure again.
class MainDialogPresenterTest : public testing::Test {
protected:
    // Shared with the presenter, which writes picks straight into it. Tests also change it between
    // calls to set up the next step.
    ConversionSettings settings;
    FakeDialogServices services;
    FakeDialogView view;
    std::vector<SecurityVariant> conversions;

    // Builds a presenter on the fixture's members, so it must not outlive the fixture. The one
    // fake view serves both view parameters.
    MainDialogPresenter Presenter(DialogMode mode = DialogMode::Job) {
        return MainDialogPresenter(
            settings, services, mode,
            [this](SecurityVariant variant) {
                // The window is off the screen while the job converts.
                EXPECT_TRUE(view.hidden);
                // Kept as a list, so tests can tell one conversion from two as well as see the
                // variant.
                conversions.push_back(variant);
            },
            view, view);
    }
};

TEST_F(MainDialogPresenterTest, OpensWithTheStoredChoicesAndTheModesButton) {
    const struct {
        DialogMode mode;
        const char* okText;
    } modes[] = {{DialogMode::Job, "Create PDF"}, {DialogMode::SettingsOnly, "Save"}};
    for (const auto& c : modes) {
        settings.saveAs = 0;
        settings.afterFinished = 2;
        settings.compatibility = 99;  // no such entry: the first shows
        settings.preset = 3;
        // A new presenter is built on each pass, because the mode is fixed at construction.
        Presenter(c.mode).Show();
        EXPECT_EQ(view.texts[ctl::kOk], c.okText);
        EXPECT_EQ(view.selections[ctl::kSaveAs], 0);
        EXPECT_EQ(view.selections[ctl::kAfterFinished], 2);
        EXPECT_EQ(view.selections[ctl::kCompatibility], 0);
        EXPECT_EQ(view.selections[ctl::kOptimization], 3);
        EXPECT_EQ(view.texts[ctl::kDescription], OptimizationDescription(3));
        // With saveAs at 0 the row shows the prompt, and there is no folder to open.
        EXPECT_EQ(view.texts[ctl::kFolderLabel], "Please select a specific folder.");
        EXPECT_FALSE(view.enabled[ctl::kOpenFolder]);
    }
}

TEST_F(MainDialogPresenterTest, HelpMenuHoldsTheThreeCommandsInOrder) {
    Presenter().Show();
    const std::vector<std::pair<int, std::string>> expected = {
        {kCmdOnlineHelp, "Online Help"},
        {kCmdEmailSupport, "Email Support"},
        {kCmdCheckForUpdate, "Check for Update"}};
    EXPECT_EQ(view.menus[ctl::kHelp], expected);
}

TEST_F(MainDialogPresenterTest, SummariesShowOnlyForKeptSettings) {
    settings.title = "Отчёты 2026";
    settings.disallowPrint = 1;
    for (const int always : {0, 1}) {
        // Clearing first makes contains() tell whether this Show wrote a summary. Reading with []
        // would add an empty entry, so the texts are compared after the loop.
        view.texts.clear();
        settings.keepProperties = always;
        settings.keepPermissions = always;
        Presenter().Show();
        EXPECT_EQ(view.texts.contains(ctl::kPropertiesSummary), always == 1);
        EXPECT_EQ(view.texts.contains(ctl::kSecuritySummary), always == 1);
    }
    // The last pass ran with both keep flags at 1, so both summaries are present here.
    EXPECT_EQ(view.texts[ctl::kPropertiesSummary], BuildPropertiesSummary(settings));
    EXPECT_EQ(view.texts[ctl::kSecuritySummary], BuildSecuritySummary(settings));
}

TEST_F(MainDialogPresenterTest, AFolderTooWideForItsLabelIsCutWithAnEllipsis) {
    settings.saveAs = 1;
    settings.specificFolder = "/home/José/Отчёты 2026/Quarterly reports for the board/";
    Presenter().Show();
    const std::string& shown = view.texts[ctl::kFolderLabel];
    EXPECT_TRUE(shown.ends_with("...")) << shown;
    // Measured with the fake's own TextWidth, the same measure the label's width is given in, so
    // the dots have to fit as well.
    EXPECT_LE(view.TextWidth(ctl::kFolderLabel, shown), FakeDialogView::kLabelWidth);
    EXPECT_TRUE(view.enabled[ctl::kOpenFolder]);
}

TEST_F(MainDialogPresenterTest, PickingSpecificFolderAsksAndShowsTheAnswer) {
    settings.specificFolder = "/start/";
    MainDialogPresenter presenter = Presenter();
    presenter.Show();

    services.folderAnswer = "/out";
    // Stands for the user's pick: the list already shows the new entry when the presenter is told.
    view.selections[ctl::kSaveAs] = 1;
    presenter.OnSelected(ctl::kSaveAs);
    EXPECT_EQ(services.foldersAskedFrom, Strings{"/start/"});
    // The answer "/out" gains a trailing slash before it is shown.
    EXPECT_EQ(view.texts[ctl::kFolderLabel], "/out/");
    EXPECT_TRUE(view.enabled[ctl::kOpenFolder]);
    EXPECT_EQ(settings.saveAs, 1);

    // A cancelled choice returns the list to "Ask" and leaves the row.
    services.folderAnswer.reset();
    // The list still stands at 1 from the first pick, so this call asks for a folder once more.
    presenter.OnSelected(ctl::kSaveAs);
    EXPECT_EQ(view.selections[ctl::kSaveAs], 0);
    EXPECT_EQ(view.texts[ctl::kFolderLabel], "/out/");
    EXPECT_EQ(settings.saveAs, 0);

    // The cancelled choice left the list at 0, so the same call now means "Ask" and resets the
    // row.
    presenter.OnSelected(ctl::kSaveAs);
    EXPECT_EQ(view.texts[ctl::kFolderLabel], "Please select a specific folder.");
    EXPECT_FALSE(view.enabled[ctl::kOpenFolder]);
    // Two questions in all: picking "Ask" did not raise a third.
    EXPECT_EQ(services.foldersAskedFrom.size(), 2u);
}

TEST_F(MainDialogPresenterTest, OptimizationAndCompatibilityAreStoredWhenPicked) {
    MainDialogPresenter presenter = Presenter();
    presenter.Show();
    view.selections[ctl::kOptimization] = 2;
    presenter.OnSelected(ctl::kOptimization);
    EXPECT_EQ(settings.preset, 2);
    EXPECT_EQ(view.texts[ctl::kDescription], OptimizationDescription(2));
    view.selections[ctl::kCompatibility] = 3;
    presenter.OnSelected(ctl::kCompatibility);
    EXPECT_EQ(settings.compatibility, 3);
    // Storing the level leaves the preset picked before it alone.
    EXPECT_EQ(settings.preset, 2);
}

// Beside the level: what the passwords' method makes of it; PDF/A with
// passwords is refused and the list goes back to the stored level.
TEST_F(MainDialogPresenterTest, TheLevelsNoteFollowsThePickAndArchiveWithPasswordsIsRefused) {
    settings.keepPermissions = 1;
    settings.useOwnerPassword = 1;
    settings.ownerPassword = "Jos\u00e9";
    settings.compatibility = 1;  // 1.4, below what AES-256 needs
    MainDialogPresenter presenter = Presenter();
    presenter.Show();
    // The note is already there when the window opens, before anything is picked.
    EXPECT_EQ(view.texts[ctl::kCompatibilityNote],
              "256-bit AES needs PDF 1.7, so the PDF is written as 1.7.");

    view.selections[ctl::kCompatibility] = 4;  // 1.7
    presenter.OnSelected(ctl::kCompatibility);
    // The earlier note was not empty, so the presenter has to write an empty text and cannot just
    // leave the label alone.
    EXPECT_EQ(view.texts[ctl::kCompatibilityNote], "");

    view.selections[ctl::kCompatibility] = 6;  // PDF/A-2b
    presenter.OnSelected(ctl::kCompatibility);
    EXPECT_EQ(services.errors, std::vector<std::string>{kArchiveForbidsPasswords});
    // The refused pick never reaches the settings, and the list is moved back from 6 to 4 to match
    // them.
    EXPECT_EQ(settings.compatibility, 4);
    EXPECT_EQ(view.selections[ctl::kCompatibility], 4);
}

TEST_F(MainDialogPresenterTest, TheHelpFaceAndEachMenuItemOpenTheirAddress) {
    MainDialogPresenter presenter = Presenter();
    // Each pair is what is clicked and the command whose address must open. The button's face does
    // the same as the first menu item.
    const std::pair<int, int> clicks[] = {{ctl::kHelp, kCmdOnlineHelp},
                                          {kCmdOnlineHelp, kCmdOnlineHelp},
                                          {kCmdEmailSupport, kCmdEmailSupport},
                                          {kCmdCheckForUpdate, kCmdCheckForUpdate}};
    for (const auto& [clicked, command] : clicks) {
        // Without this, addresses from earlier clicks would still be in the list and the
        // comparison with a single address would fail.
        services.opened.clear();
        presenter.OnClicked(clicked);
        EXPECT_EQ(services.opened, Strings{*HelpAddress(command)}) << clicked;
    }
}

TEST_F(MainDialogPresenterTest, EditRefreshesItsSummaryOnlyWhenTheSubDialogEndsWithOk) {
    const struct {
        int button;
        int summary;
        // A pointer to member lets one loop install the fake sub-dialog for either button.
        std::function<bool()> FakeDialogView::*dialog;
    } rows[] = {
        {ctl::kEditProperties, ctl::kPropertiesSummary, &FakeDialogView::propertiesDialog},
        {ctl::kEditSecurity, ctl::kSecuritySummary, &FakeDialogView::securityDialog},
    };
    MainDialogPresenter presenter = Presenter();
    for (const auto& row : rows) {
        for (const bool ok : {false, true}) {
            // Removes what the previous pass wrote, so an entry found after the click is new.
            view.texts.erase(row.summary);
            // The fake dialog changes the settings even when it returns false, so the first pass
            // shows that the result, not the changed settings, decides on the refresh.
            view.*row.dialog = [this, ok] {
                settings.title = "José";
                settings.useOwnerPassword = 1;
                return ok;
            };
            presenter.OnClicked(row.button);
            EXPECT_EQ(view.texts.contains(row.summary), ok) << row.button;
        }
    }
    EXPECT_EQ(view.texts[ctl::kPropertiesSummary], BuildPropertiesSummary(settings));
    EXPECT_EQ(view.texts[ctl::kSecuritySummary], BuildSecuritySummary(settings));
}

TEST_F(MainDialogPresenterTest, OpenFolderOpensAnExistingFolderAndNamesAMissingOne) {
    // Spaces and letters outside ASCII must reach the service unchanged. The folder has to exist,
    // because the presenter looks for it before opening.
    const auto folder = std::filesystem::path(testing::TempDir()) / "José" / "Отчёты 2026";
    std::filesystem::create_directories(folder);
    MainDialogPresenter presenter = Presenter();

    settings.specificFolder = folder.string();
    presenter.OnClicked(ctl::kOpenFolder);
    EXPECT_EQ(services.opened, Strings{folder.string()});

    // Same stored path, but nothing is there any more: the next click must give the message and
    // not open.
    std::filesystem::remove_all(folder);
    presenter.OnClicked(ctl::kOpenFolder);
    EXPECT_EQ(services.errors, Strings{MissingFolderMessage(folder.string())});

    settings.specificFolder.clear();
    presenter.OnClicked(ctl::kOpenFolder);
    // Both counts stay at 1, so a click with no stored folder neither opens anything nor
    // complains.
    EXPECT_EQ(services.opened.size(), 1u);
    EXPECT_EQ(services.errors.size(), 1u);
}

TEST_F(MainDialogPresenterTest, OkHidesTakesOverTheListsAndConvertsOnlyAJob) {
    for (const DialogMode mode : {DialogMode::SettingsOnly, DialogMode::Job}) {
        // The view outlives the loop's presenters, so the mark from the first pass has to be taken
        // back.
        view.hidden = false;
        MainDialogPresenter presenter = Presenter(mode);
        // The lists are filled by hand because Show is not called. OK must read them from the
        // view, as the settings do not hold these values yet.
        view.selections = {{ctl::kSaveAs, 0},
                           {ctl::kAfterFinished, 1},
                           {ctl::kCompatibility, 2},
                           {ctl::kOptimization, 3}};
        EXPECT_TRUE(presenter.OnOk());
        EXPECT_TRUE(view.hidden);
        EXPECT_EQ(settings.afterFinished, 1);
        EXPECT_EQ(settings.compatibility, 2);
        EXPECT_EQ(settings.preset, 3);
    }
    // Two OKs but one conversion: the one in settings-only mode added none.
    EXPECT_EQ(conversions.size(), 1u);
}

// Passwords from a settings file that some reader would not open the PDF
// with: OK says why before anything converts and the dialog stays open, so
// the user can change them in PDF Security.
TEST_F(MainDialogPresenterTest, OkRefusesStoredPasswordsAReaderWouldNotOpen) {
    settings.useOpenPassword = 1;
    // One character over the limit, the shortest length that is refused for being too long.
    settings.openPassword = std::string(kLongestPassword + 1, 'x');
    MainDialogPresenter job = Presenter(DialogMode::Job);
    EXPECT_FALSE(job.OnOk());
    EXPECT_FALSE(view.hidden);
    EXPECT_TRUE(conversions.empty());
    EXPECT_EQ(services.errors,
              std::vector<std::string>{*PasswordRefusal(
                  PasswordRole::Open, EncryptionMethod::Aes256, settings.openPassword)});

    // Exactly at the limit the same presenter accepts, which also shows that a refused OK does not
    // use up its one conversion.
    settings.openPassword.resize(kLongestPassword);
    EXPECT_TRUE(job.OnOk());
    EXPECT_EQ(conversions, std::vector<SecurityVariant>{SecurityVariant::OpenPassword});
}

// Nothing is encrypted in this mode, so a password too long for a job does not stop the save.
TEST_F(MainDialogPresenterTest, SaveInSettingsOnlyModeKeepsAnyStoredPasswords) {
    settings.useOpenPassword = 1;
    settings.openPassword = std::string(kLongestPassword + 1, 'x');
    EXPECT_TRUE(Presenter(DialogMode::SettingsOnly).OnOk());
    EXPECT_TRUE(services.errors.empty());
}

// The toolkit answers a second OK that was queued behind the first while the
// job converts; the one job is read by one conversion only.
TEST_F(MainDialogPresenterTest, OkAnsweredDuringTheConversionStartsNoSecondOne) {
    // An optional, so the callback can refer to the presenter before it has been constructed.
    std::optional<MainDialogPresenter> presenter;
    std::optional<bool> nestedOk;
    presenter.emplace(
        settings, services, DialogMode::Job,
        [&](SecurityVariant variant) {
            conversions.push_back(variant);
            // The size check keeps the callback from calling OK without end if a nested OK did
            // convert.
            if (conversions.size() == 1) nestedOk = presenter->OnOk();
        },
        view, view);
    EXPECT_TRUE(presenter->OnOk());
    // An unset value would fail too, so this also proves that the nested OK was tried.
    EXPECT_EQ(nestedOk, false);
    // OK stays refused after the conversion has ended, not just while it runs.
    EXPECT_FALSE(presenter->OnOk());
    EXPECT_EQ(conversions.size(), 1u);
}

}  // namespace
