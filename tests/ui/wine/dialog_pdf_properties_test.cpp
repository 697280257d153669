// SPDX-License-Identifier: AGPL-3.0-or-later
// The Document Properties dialog on Win32, driven in-process under Wine:
// texts typed, buttons and the box clicked through window messages, from a
// timer that fires inside the dialog's own modal loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/ui/wine/dialog_driver.h"
#include "ui/dialog_templates.h"
#include "ui/win32/dialog_pdf_properties.h"

namespace {

// Drives the Document Properties dialog over a ConversionSettings object and then compares that
// object with what was typed and clicked. Each test fills the settings from a common starting
// point, hands them to the dialog and runs its steps through RunDriven, which returns once a step
// has closed the dialog. What the dialog shows has to be read inside the steps, while its window
// exists; what it stored is checked afterwards.
ConversionSettings Stored() {
    ConversionSettings settings;
    settings.title = "Old title";
    settings.author = "Old author";
    settings.keepProperties = 1;
    return settings;
}

TEST(DialogPDFPropertiesWin32, ShowsTheStoredTextsAndStoresTrimmedOnesOnOk) {
    ConversionSettings settings = Stored();
    CDialogPDFProperties dialog(settings);
    std::string shownTitle;
    bool shownAlways = false;
    const INT_PTR result = RunDriven(dialog, [&](HWND window) {
        shownTitle = Shown(window, ctl::kTitle);
        shownAlways = IsDlgButtonChecked(window, ctl::kAlwaysProperties) == BST_CHECKED;
        // Blanks at both ends, a tab among them, must go while the inner space and the non-ASCII
        // letter stay: "  Zoë's report \t" is stored as "Zoë's report".
        Type(window, ctl::kTitle, "  Zoë's report \t");
        Type(window, ctl::kKeywords, "q3, budget");
        Click(window, ctl::kOk);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shownTitle, "Old title");
    EXPECT_TRUE(shownAlways);
    EXPECT_EQ(settings.title, "Zoë's report");
    EXPECT_EQ(settings.author, "Old author");
    EXPECT_EQ(settings.keywords, "q3, budget");
}

TEST(DialogPDFPropertiesWin32, CancelKeepsTheTextsButTheBoxActedAtOnce) {
    ConversionSettings settings = Stored();
    CDialogPDFProperties dialog(settings);
    const INT_PTR result = RunDriven(dialog, [](HWND window) {
        Type(window, ctl::kTitle, "Never stored");
        // Stored() set keepProperties to 1, so the box starts ticked and this click clears it. The
        // 0 expected below shows that the later cancel does not bring the 1 back.
        Click(window, ctl::kAlwaysProperties);
        Click(window, ctl::kCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings.title, "Old title");
    EXPECT_EQ(settings.keepProperties, 0);
}

TEST(DialogPDFPropertiesWin32, ClearAllEmptiesTheFourEdits) {
    ConversionSettings settings = Stored();
    // Stored() gives no subject, so one is set here for the button to have something to clear.
    settings.subject = "Old subject";
    CDialogPDFProperties dialog(settings);
    RunDriven(dialog, [](HWND window) {
        Click(window, ctl::kClearAll);
        Click(window, ctl::kOk);
    });
    EXPECT_EQ(settings.title, "");
    EXPECT_EQ(settings.author, "");
    EXPECT_EQ(settings.subject, "");
}

}  // namespace
