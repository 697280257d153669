// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// Drives a modal Win32 dialog from inside its own modal loop: a thread timer
// waits for the dialog to be up, then runs the test's steps on it, which
// type, click and read through window messages.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "platform/wide_text.h"
#include "ui/win32/modal_dialog.h"

inline std::function<void(HWND)> g_steps;
inline HWND g_alreadyShown = nullptr;

inline BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window) || window == g_alreadyShown)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

inline void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    KillTimer(nullptr, timer);
    // The steps may open another dialog and drive it in turn.
    const auto steps = std::move(g_steps);
    steps(dialog);
}

// Runs `steps` on the next dialog or message box this thread shows, other
// than `alreadyShown` (the dialog that opens it).
inline void WhenShown(std::function<void(HWND)> steps, HWND alreadyShown = nullptr) {
    g_steps = std::move(steps);
    g_alreadyShown = alreadyShown;
    SetTimer(nullptr, 0, 20, DriveDialog);
}

// Shows `dialog` modally and runs `steps` on it; a dialog that never
// showed fails the test rather than passing it with no step run.
inline INT_PTR RunDriven(CDialog& dialog, std::function<void(HWND)> steps) {
    bool ran = false;
    WhenShown([&ran, &steps](HWND window) {
        ran = true;
        steps(window);
    });
    const INT_PTR result = dialog.DoModal(nullptr);
    if (!ran) ADD_FAILURE() << "the dialog did not show (DoModal gave " << result << ")";
    return result;
}

inline void Type(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, WideFromUtf8(text).c_str());
}

inline std::string Shown(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return Utf8FromWide(text);
}

inline void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Picks entry `index` of a drop-down list as the user would: the selection
// changes and the dialog hears of it.
inline void Choose(HWND dialog, int id, int index) {
    const HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

inline int Selected(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

// Ends the dialog after the messages already posted to it were handled.
inline void CancelLater(HWND dialog) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}
