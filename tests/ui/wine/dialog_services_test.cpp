// SPDX-License-Identifier: AGPL-3.0-or-later
// The Win32 save dialog and message boxes, shown for real under Wine and
// answered by the test.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/ui/wine/dialog_driver.h"
#include "ui/win32/win32_dialog_services.h"

namespace {

// The file name field of the common save dialog.
constexpr int kFileNameField = 0x47C;
// The text of a message box.
constexpr int kMessageText = 0xFFFF;

std::string WindowText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Utf8FromWide(text);
}

std::string TestFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return Utf8FromWide(folder);
}

// The caption is the product's name whatever the executable is called (this
// test's is "dialogs_win32_test").
TEST(Win32DialogServices, MessageBoxesCarryTheTextUnderTheProductsName) {
    Win32DialogServices services;
    std::string caption;
    std::string text;
    WhenShown([&](HWND box) {
        caption = WindowText(box);
        text = Shown(box, kMessageText);
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
    services.ShowError("C:\\Reports\\Q3.pdf\nhas been opened, please close it and create again.");
    EXPECT_EQ(caption, "Scrivanto");
    EXPECT_EQ(text, "C:\\Reports\\Q3.pdf\nhas been opened, please close it and create again.");
}

struct SaveCase {
    const char* name;
    const char* typed;     // into the file name field; nullptr: cancel
    const char* expected;  // the path returned, relative to the folder
};

const SaveCase kSaves[] = {
    {"the proposed name kept", "", "Quarterly Report.pdf"},
    {"the default extension added", "mypdf", "mypdf.pdf"},
    {"cancelled", nullptr, nullptr},
};

TEST(Win32DialogServices, SaveDialogProposesTheNameAndReturnsTheChosenPath) {
    const std::string folder = TestFolder();
    for (const SaveCase& row : kSaves) {
        SCOPED_TRACE(row.name);
        Win32DialogServices services;
        std::string title;
        std::string proposed;
        WhenShown([&](HWND dialog) {
            title = WindowText(dialog);
            proposed = Shown(dialog, kFileNameField);
            if (row.typed == nullptr) {
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            const std::string name = *row.typed ? row.typed : proposed;
            Type(dialog, kFileNameField, folder + name);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        });
        const auto chosen = services.AskOutputPath("Quarterly Report.pdf", "");
        EXPECT_EQ(title, "Select a Filename to Save");
        EXPECT_EQ(proposed, "Quarterly Report.pdf");
        if (row.expected == nullptr) {
            EXPECT_EQ(chosen, std::nullopt);
        } else {
            EXPECT_EQ(chosen, folder + row.expected);
        }
    }
}

}  // namespace
