// SPDX-License-Identifier: AGPL-3.0-or-later
// The Win32 progress window as the presenter drives it, on this thread, as
// Ghostscript's thread drives it in the program.
#include "ui/win32/progress_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wide_text.h"
#include "screenshot.h"
#include "ui/dialog_templates.h"

namespace {

BOOL CALLBACK VisitForProgressWindow(HWND window, LPARAM found) {
    if (!IsWindowVisible(window) || !GetDlgItem(window, ctl::kProgressPages)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The progress window this thread shows, if any.
HWND ShownProgressWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), VisitForProgressWindow,
                      reinterpret_cast<LPARAM>(&found));
    return found;
}

std::string Text(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return Utf8FromWide(text);
}

// Ignores the window's commands: this test only looks at what it shows.
class IgnoredCommands : public CommandTarget {
public:
    void OnCommand(int) override {}
};

TEST(ProgressWindowWin32, ShowsTitleAndPagesInFrontWithTheProgramsLook) {
    Win32ProgressView view;
    IgnoredCommands commands;
    view.Open(commands);
    view.SetText(ctl::kProgressTitle,
                 "Creating \u201c\u041e\u0442\u0447\u0451\u0442\u044b 2026\u201d");
    view.SetText(ctl::kProgressPages, "3 of 10 pages converted");
    view.Show();
    view.HandleEvents({});
    const HWND window = ShownProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window), "Scrivanto");
    EXPECT_EQ(Text(GetDlgItem(window, ctl::kProgressTitle)),
              "Creating \u201c\u041e\u0442\u0447\u0451\u0442\u044b 2026\u201d");
    EXPECT_EQ(Text(GetDlgItem(window, ctl::kProgressPages)), "3 of 10 pages converted");
    EXPECT_EQ(Text(GetDlgItem(window, IDCANCEL)), "Cancel");
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, IDCANCEL)));

    const std::string folder = SCRIVANTO_SCREENSHOT_FOLDER;
    CreateDirectoryA(folder.c_str(), nullptr);
    // The frame and the controls paint as the window handles its messages.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    for (int round = 0; round < 30; ++round) {
        view.HandleEvents({});
        Sleep(10);
    }
    EXPECT_TRUE(SaveScreenshot(window, folder + "\\progress-window.bmp"));

    view.Close();
    EXPECT_FALSE(IsWindow(window));
}

// Every way a user has of saying "stop" stops the conversion, and the window
// says so until it has stopped: the presenter decides, the view shows it.
TEST(ProgressWindowWin32, CancelButtonEscapeAndCloseBoxEachCancel) {
    struct Way {
        const char* name;
        void (*send)(HWND window);
    } const ways[] = {
        {"Cancel button",
         [](HWND window) { PostMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0); }},
        {"Escape",
         [](HWND window) { PostMessageW(GetDlgItem(window, IDCANCEL), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"close box", [](HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Win32ProgressView view;
        ProgressRules::Clock::time_point now{};
        ProgressPresenter presenter(
            view, [] { FAIL() << "a run that stops is never abandoned"; }, [&now] { return now; });
        presenter.Begin("Report", 0);
        now += ProgressRules::kShowAfter;
        EXPECT_TRUE(presenter.Continue(4));
        const HWND window = ShownProgressWindow();
        ASSERT_NE(window, nullptr);
        way.send(window);
        bool goesOn = true;
        for (int round = 0; round < 100 && goesOn; ++round) {
            Sleep(10);
            now += ProgressRules::kRefreshEvery;
            goesOn = presenter.Continue(5 + round);
        }
        EXPECT_FALSE(goesOn);
        EXPECT_EQ(Text(GetDlgItem(window, ctl::kProgressPages)), "Cancelling\u2026");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDCANCEL)));
        EXPECT_TRUE(IsWindow(window));
        presenter.End();
    }
}

}  // namespace
