// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/win32/win32_dialog_services.h"

#include <windows.h>
// After windows.h, which they need.
#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "platform/desktop_shell.h"
#include "platform/wide_text.h"
#include "ui/product_name.h"
#include "ui/save_dialog_texts.h"

namespace {

// The path buffer of the save dialog: the longest path Windows knows, so a
// choice over MAX_PATH comes back (and is then cut to fit or refused with a
// message) instead of failing the dialog like a cancel.
constexpr std::size_t kPathBuffer = 32768;

// "PDF Files (*.pdf)\0*.pdf\0All Files (*.*)\0*.*\0", ended by one more
// null character.
std::wstring FileTypeFilter() {
    std::wstring filter;
    for (const SaveFileType& type : kSaveFileTypes) {
        const std::wstring pattern =
            L"*." + (*type.extension ? WideFromUtf8(type.extension) : std::wstring(L"*"));
        filter += WideFromUtf8(type.name) + L" (" + pattern + L")" + L'\0' + pattern + L'\0';
    }
    return filter + L'\0';
}

int CALLBACK StartInFolder(HWND window, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

}  // namespace

std::optional<std::string> Win32DialogServices::AskOutputPath(const std::string& proposedName,
                                                              const std::string& folder) {
    std::vector<wchar_t> path(kPathBuffer, L'\0');
    const std::wstring proposed = WideFromUtf8(proposedName).substr(0, kPathBuffer - 1);
    std::copy(proposed.begin(), proposed.end(), path.begin());
    const std::wstring initialFolder = WideFromUtf8(folder);
    const std::wstring filter = FileTypeFilter();
    const std::wstring title = WideFromUtf8(kSaveDialogTitle);
    const std::wstring extension = WideFromUtf8(kSavedFileExtension);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_EXPLORER |
                   OFN_ENABLESIZING;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    return Utf8FromWide(path.data());
}

// A box or dialog belongs to the window the user is working in (a dialog of
// this program), so it stays modal to it.
HWND Win32DialogServices::Owner() {
    return GetActiveWindow();
}

void Win32DialogServices::Show(const std::string& text, UINT icon) {
    MessageBoxW(Owner(), WideFromUtf8(text).c_str(), WideFromUtf8(kProductName).c_str(),
                MB_OK | icon);
}

void Win32DialogServices::ShowError(const std::string& text) {
    Show(text, MB_ICONERROR);
}

void Win32DialogServices::ShowWarning(const std::string& text) {
    Show(text, MB_ICONWARNING);
}

void Win32DialogServices::ShowInformation(const std::string& text) {
    Show(text, MB_ICONINFORMATION);
}

std::optional<std::string> Win32DialogServices::ChooseFolder(const std::string& startFolder) {
    const std::wstring start = WideFromUtf8(startFolder);
    BROWSEINFOW browse{};
    browse.hwndOwner = Owner();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = StartInFolder;
    browse.lParam = reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen == nullptr) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool named = SHGetPathFromIDListW(chosen, path) != 0;
    CoTaskMemFree(chosen);
    if (!named) return std::nullopt;
    return Utf8FromWide(path);
}

void Win32DialogServices::OpenWithDefaultHandler(const std::string& target) {
    OpenWithDefaultApplication(target);
}
