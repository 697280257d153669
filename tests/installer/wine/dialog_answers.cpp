// SPDX-License-Identifier: AGPL-3.0-or-later
#include "dialog_answers.h"

namespace kestrum::testing {

namespace {

// A caption or a control to tell the dialog by; the other one is left open.
struct DialogSearch {
    // Null accepts any caption. The pointer borrows the caller's string, which must outlive the
    // search.
    const std::wstring* caption;
    DWORD process;
    int control = 0;
    HWND found = nullptr;
};

// Returning TRUE lets EnumWindows go on to the next window; FALSE ends the enumeration at the
// first match, so a later match can't replace it.
BOOL CALLBACK VisitForDialog(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<DialogSearch*>(context);
    // Holds 127 characters and the terminator; a longer title is cut, so a longer caption can't
    // match.
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    if (!IsShownDialog(window, search.process) || (search.caption && *search.caption != text) ||
        (search.control != 0 && !GetDlgItem(window, search.control)))
        return TRUE;
    search.found = window;
    return FALSE;
}

HWND WaitFor(DialogSearch search) {
    // 600 attempts with 100 ms between them give the dialog about 60 seconds to appear. A timeout
    // leaves `found` null.
    for (int attempt = 0; attempt < 600 && search.found == nullptr; ++attempt) {
        EnumWindows(VisitForDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) Sleep(100);
    }
    return search.found;
}

}  // namespace

bool IsShownDialog(HWND window, DWORD process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return (process == 0 || owner == process) && std::wstring(name) == L"#32770" &&
           IsWindowVisible(window);
}

HWND WaitForDialog(const std::wstring& caption, DWORD process) {
    return WaitFor({&caption, process});
}

HWND WaitForDialogWithControl(int control, DWORD process) {
    return WaitFor({nullptr, process, control});
}

constexpr int kFileNameBox = 0x47c;  // the save dialog's file name

std::optional<std::wstring> AnswerSaveDialog(const std::wstring& path, DWORD process) {
    const HWND save = WaitForDialog(L"Select a Filename to Save", process);
    if (save == nullptr) return std::nullopt;
    // The proposed name has to be read before the next call overwrites the box.
    wchar_t proposed[MAX_PATH] = {};
    GetDlgItemTextW(save, kFileNameBox, proposed, MAX_PATH);
    SetDlgItemTextW(save, kFileNameBox, path.c_str());
    // Posting returns at once, so the caller isn't held up while the dialog handles OK or anything
    // modal that follows.
    PostMessageW(save, WM_COMMAND, IDOK, 0);
    return proposed;
}

}  // namespace kestrum::testing
