// SPDX-License-Identifier: AGPL-3.0-or-later
// The PDF Security dialog on Win32, driven in-process under Wine through
// window messages; its message boxes go to a recording stand-in.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/ui/wine/dialog_driver.h"
#include "ui/dialog_templates.h"
#include "ui/permission_boxes.h"
#include "ui/win32/dialog_pdf_security.h"

namespace {

// Records the messages the PDF Security dialog would show, so that a wrong password needs no real
// message box to be answered. Each test gives the dialog fresh settings and one of these
// recorders, ticks a "required" box, types a password and its repeat, and closes the dialog from
// within the steps. The return value, the settings and the recorded texts are checked once the
// modal loop has ended. Errors, warnings and information share one list, so a count of one also
// rules out a second message of another kind.
class RecordingServices final : public DialogServices {
public:
    std::optional<std::string> AskOutputPath(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowWarning(const std::string& text) override { errors.push_back(text); }
    void ShowInformation(const std::string& text) override { errors.push_back(text); }
    std::optional<std::string> ChooseFolder(const std::string&) override { return std::nullopt; }
    void OpenWithDefaultHandler(const std::string&) override {}

    std::vector<std::string> errors;
};

// An id the dialog does not hold gives a null window, which counts as disabled.
bool Enabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
}

TEST(DialogPDFSecurityWin32, OwnerBoxEnablesItsControlsAndOkStoresMatchingPasswords) {
    ConversionSettings settings;
    RecordingServices services;
    CDialogPDFSecurity dialog(settings, services);
    // Both flags start at the value the test rejects, so they pass only if the steps set them.
    bool enabledBefore = true;
    bool enabledAfter = false;
    const INT_PTR result = RunDriven(dialog, [&](HWND window) {
        // Joined with "or", so that false proves both controls disabled; the check after the click
        // uses "and", so that true proves both enabled.
        enabledBefore =
            Enabled(window, ctl::kOwnerPassword) || Enabled(window, kPermissionBoxes[0]);
        Click(window, ctl::kOwnerRequired);
        enabledAfter = Enabled(window, ctl::kOwnerPassword) && Enabled(window, kPermissionBoxes[0]);
        Type(window, ctl::kOwnerPassword, "owner-7");
        Type(window, ctl::kOwnerPasswordRepeat, "owner-7");
        Click(window, ctl::kOk);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_EQ(settings.useOwnerPassword, 1);
    EXPECT_EQ(settings.ownerPassword, "owner-7");
    EXPECT_TRUE(services.errors.empty());
}

TEST(DialogPDFSecurityWin32, MismatchedOpenPasswordKeepsTheDialogOpenWithItsMessage) {
    ConversionSettings settings;
    RecordingServices services;
    CDialogPDFSecurity dialog(settings, services);
    bool openAfterOk = false;
    const INT_PTR result = RunDriven(dialog, [&](HWND window) {
        Click(window, ctl::kOpenRequired);
        Type(window, ctl::kOpenPassword, "open-1");
        Type(window, ctl::kOpenPasswordRepeat, "open-2");
        Click(window, ctl::kOk);
        // Click sends its message and returns after the handler has run, so this sees the outcome
        // of OK. Visibility is asked too because EndDialog hides a dialog at once, while its
        // window is destroyed only when the modal loop ends.
        openAfterOk = IsWindow(window) && IsWindowVisible(window);
        // The refused OK left the modal loop running; without this click RunDriven would not
        // return.
        Click(window, ctl::kCancel);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    // Fatal on failure, because the next line reads the first entry.
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(services.errors[0], "The specified Open Document Password does not match.");
    EXPECT_EQ(settings.useOpenPassword, 0) << "cancel without a stored password drops the flag";
}

TEST(DialogPDFSecurityWin32, LeavingARepeatFieldThatDiffersWarnsAtOnce) {
    ConversionSettings settings;
    RecordingServices services;
    CDialogPDFSecurity dialog(settings, services);
    RunDriven(dialog, [&](HWND window) {
        Click(window, ctl::kOwnerRequired);
        Type(window, ctl::kOwnerPassword, "owner-7");
        Type(window, ctl::kOwnerPasswordRepeat, "owner-8");
        // Type sets the text without moving the focus, so the focus is put into the repeat field
        // and then taken out of it; the second call is what makes the dialog compare "owner-7"
        // with "owner-8". The single message expected below shows that the cancel adds no other.
        SetFocus(GetDlgItem(window, ctl::kOwnerPasswordRepeat));
        SetFocus(GetDlgItem(window, ctl::kOwnerPassword));
        Click(window, ctl::kCancel);
    });
    ASSERT_EQ(services.errors.size(), 1u);
    EXPECT_EQ(services.errors[0], "The specified Owner Passwords do not match.");
}

}  // namespace
