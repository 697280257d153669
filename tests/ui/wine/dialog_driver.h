// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// Drives a modal Win32 dialog from inside its own modal loop: a thread timer
// waits for the dialog to be up, then runs the test's steps on it, which
// type, click and read through window messages.
#include <windows.h>

#include <functional>
#include <string>

#include "ui/win32/modal_dialog.h"
#include "ui/win32/wide.h"

inline std::function<void(HWND)> g_steps;

inline BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

inline void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr) return;
    KillTimer(nullptr, timer);
    g_steps(dialog);
}

// Runs `steps` on the next dialog or message box this thread shows.
inline void WhenShown(std::function<void(HWND)> steps) {
    g_steps = std::move(steps);
    SetTimer(nullptr, 0, 20, DriveDialog);
}

inline INT_PTR RunDriven(CDialog& dialog, std::function<void(HWND)> steps) {
    WhenShown(std::move(steps));
    return dialog.DoModal(nullptr);
}

inline void Type(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextW(dialog, id, Wide(text).c_str());
}

inline std::string Shown(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return Narrow(text);
}

inline void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}
