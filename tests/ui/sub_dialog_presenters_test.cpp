// SPDX-License-Identifier: AGPL-3.0-or-later
// The Document Properties and PDF Security presenters on a fake view: which
// control shows and stores which setting, and when each dialog may close.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fake_dialog_services.h"
#include "fake_dialog_view.h"
#include "ui/dialog_templates.h"
#include "ui/permission_boxes.h"
#include "ui/properties_presenter.h"
#include "ui/security_presenter.h"

namespace {

// Each text's field and its edit, with a text to show.
const struct {
    std::string ConversionSettings::*field;
    int edit;
    const char* text;
} kTexts[] = {
    {&ConversionSettings::title, ctl::kTitle, "Отчёты 2026"},
    {&ConversionSettings::author, ctl::kAuthor, "José"},
    {&ConversionSettings::subject, ctl::kSubject, "Q1"},
    {&ConversionSettings::keywords, ctl::kKeywords, "plan"},
};

// Show copies the settings into the view, and OnOk copies the edits back. Each row of kTexts pairs
// a field with its own edit and has a different text, so two crossed edits would fail the
// comparison in either direction.
TEST(PropertiesPresenter, ShowsEachTextInItsOwnEditAndOkStoresThemTrimmed) {
    ConversionSettings settings;
    for (const auto& text : kTexts) settings.*text.field = text.text;
    settings.keepProperties = 1;
    FakeDialogView view;
    PropertiesPresenter presenter(settings, view);
    presenter.Show();
    for (const auto& text : kTexts) EXPECT_EQ(view.texts[text.edit], text.text);
    EXPECT_TRUE(view.checks[ctl::kAlwaysProperties]);

    // Pads each text with a blank and a tab in front and two blanks behind: " \tplan  " has to be
    // stored as "plan". The blank inside "Отчёты 2026" must survive, so trimming applies to the
    // ends only.
    for (const auto& text : kTexts) view.texts[text.edit] = std::string(" \t") + text.text + "  ";
    EXPECT_TRUE(presenter.OnOk());
    for (const auto& text : kTexts) EXPECT_EQ(settings.*text.field, text.text);
}

// Separates two kinds of control: Clear All changes just the edits, whose contents reach the
// settings through OnOk, while the box writes its setting as soon as it is clicked.
TEST(PropertiesPresenter, ClearAllEmptiesTheEditsAndTheBoxActsAtOnce) {
    ConversionSettings settings;
    settings.title = "Отчёты 2026";
    FakeDialogView view;
    PropertiesPresenter presenter(settings, view);
    presenter.Show();
    presenter.OnClicked(ctl::kClearAll);
    for (const int edit : {ctl::kTitle, ctl::kAuthor, ctl::kSubject, ctl::kKeywords})
        EXPECT_EQ(view.texts[edit], "") << edit;
    EXPECT_EQ(settings.title, "Отчёты 2026");

    // The fake view does not tick a box by itself, so the test sets the new state first and then
    // reports the click. The title is checked again afterwards because storing the flag must not
    // carry the emptied edits along.
    view.checks[ctl::kAlwaysProperties] = true;
    presenter.OnClicked(ctl::kAlwaysProperties);
    EXPECT_EQ(settings.keepProperties, 1);
    EXPECT_EQ(settings.title, "Отчёты 2026");
}

class SecurityPresenterTest : public testing::Test {
protected:
    ConversionSettings settings;
    FakeDialogServices services;
    FakeDialogView view;
    // Has to stay the last member: members are constructed in declaration order, and the presenter
    // is given the three above it. It works on this very settings object, so a test may change a
    // field and call Show again.
    SecurityPresenter presenter{settings, services, view};

    // Changes the texts without raising any event; a test that wants the check made on leaving a
    // field calls OnFocusLeft itself.
    void TypePasswords(int edit, int repeat, const std::string& first, const std::string& again) {
        view.texts[edit] = first;
        view.texts[repeat] = again;
    }
};

TEST_F(SecurityPresenterTest, EachPermissionShowsInItsOwnBox) {
    for (std::size_t shown = 0; shown < kPermissionCount; ++shown) {
        // The settings and the view live on through all rounds, so each round clears every
        // permission before setting one. For shown == 2, box 2 alone may be ticked, and a tick
        // left over from round 1 would fail.
        for (const Permission& permission : kPermissions) settings.*permission.field = 0;
        settings.*kPermissions[shown].field = 1;
        presenter.Show();
        for (std::size_t box = 0; box < kPermissionCount; ++box)
            EXPECT_EQ(view.checks[kPermissionBoxes[box]], box == shown) << shown << " " << box;
    }
}

TEST_F(SecurityPresenterTest, EachPasswordBoxStoresItsFlagAndEnablesItsOwnControls) {
    const struct {
        int box;
        int32_t ConversionSettings::*flag;
        // Controls that must be enabled once the box is ticked, against those in `others` that
        // must stay disabled because they belong to the other password.
        std::vector<int> governed;
        std::vector<int> others;
    } boxes[] = {
        {ctl::kOpenRequired,
         &ConversionSettings::useOpenPassword,
         {ctl::kOpenPassword, ctl::kOpenPasswordRepeat},
         {ctl::kOwnerPassword, ctl::kOwnerPasswordRepeat, kPermissionBoxes[0]}},
        {ctl::kOwnerRequired,
         &ConversionSettings::useOwnerPassword,
         {ctl::kOwnerPassword, ctl::kOwnerPasswordRepeat, kPermissionBoxes[0], kPermissionBoxes[7]},
         {ctl::kOpenPassword, ctl::kOpenPasswordRepeat}},
    };
    for (const auto& row : boxes) {
        // Drops the flag that the previous row stored. Without this and the following Show, the
        // open password edits enabled by the first row would still be enabled when the second row
        // expects them disabled.
        settings = {};
        presenter.Show();
        view.checks[row.box] = true;
        presenter.OnClicked(row.box);
        EXPECT_EQ(settings.*row.flag, 1) << row.box;
        for (const int id : row.governed) EXPECT_TRUE(view.enabled[id]) << row.box << " " << id;
        for (const int id : row.others) EXPECT_FALSE(view.enabled[id]) << row.box << " " << id;
    }
    view.checks[ctl::kAlwaysSecurity] = true;
    presenter.OnClicked(ctl::kAlwaysSecurity);
    EXPECT_EQ(settings.keepPermissions, 1);
}

TEST_F(SecurityPresenterTest, LeavingARepeatFieldWarnsOfItsOwnPasswordOnly) {
    presenter.Show();
    TypePasswords(ctl::kOpenPassword, ctl::kOpenPasswordRepeat, "Jośe-1", "Jose-1");
    TypePasswords(ctl::kOwnerPassword, ctl::kOwnerPasswordRepeat, "same", "same");
    presenter.OnFocusLeft(ctl::kOwnerPasswordRepeat);
    // The open passwords already differ here, by one accented letter, yet leaving the first edit
    // of the pair stays silent; the comparison waits until the repeat field is left.
    presenter.OnFocusLeft(ctl::kOpenPassword);
    EXPECT_TRUE(services.errors.empty());
    presenter.OnFocusLeft(ctl::kOpenPasswordRepeat);
    EXPECT_EQ(services.errors, Strings{"The specified Open Passwords do not match."});

    // The open pair still differs from here on, so a single owner message also shows that the
    // owner's repeat field does not check the other pair.
    services.errors.clear();
    TypePasswords(ctl::kOwnerPassword, ctl::kOwnerPasswordRepeat, "a", "b");
    presenter.OnFocusLeft(ctl::kOwnerPasswordRepeat);
    EXPECT_EQ(services.errors, Strings{"The specified Owner Passwords do not match."});
}

TEST_F(SecurityPresenterTest, OkStaysOpenOnABadPasswordAndClosesOnAGoodOne) {
    presenter.Show();
    view.checks[ctl::kOwnerRequired] = true;
    view.checks[kPermissionBoxes[0]] = true;
    // Both entries match, so it is the blank inside the password that gets it refused.
    TypePasswords(ctl::kOwnerPassword, ctl::kOwnerPasswordRepeat, "owner 7", "owner 7");
    EXPECT_FALSE(presenter.OnOk());
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(settings.useOwnerPassword, 0);
    // A refused OK has still stored the permission boxes; only the password flag is held back.
    EXPECT_EQ(settings.*kPermissions[0].field, 1);

    TypePasswords(ctl::kOwnerPassword, ctl::kOwnerPasswordRepeat, "owner-7", "owner-7");
    EXPECT_TRUE(presenter.OnOk());
    EXPECT_EQ(settings.useOwnerPassword, 1);
    EXPECT_EQ(settings.ownerPassword, "owner-7");
    // Still the one error from the first attempt: the accepted password added none.
    EXPECT_EQ(services.errors.size(), 1u);
}

TEST_F(SecurityPresenterTest, CancelDropsAFlagThatHasNoPassword) {
    settings.ownerPassword = "kept";
    presenter.Show();
    view.checks[ctl::kOpenRequired] = view.checks[ctl::kOwnerRequired] = true;
    // Each click stores its flag at once, so both are 1 before the cancel. OnCancel then clears
    // the open flag, which has no password behind it, and leaves the owner flag, which has "kept".
    presenter.OnClicked(ctl::kOpenRequired);
    presenter.OnClicked(ctl::kOwnerRequired);
    presenter.OnCancel();
    EXPECT_EQ(settings.useOpenPassword, 0);
    EXPECT_EQ(settings.useOwnerPassword, 1);
}

}  // namespace
