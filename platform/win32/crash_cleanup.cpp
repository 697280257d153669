// SPDX-License-Identifier: AGPL-3.0-or-later
// An unhandled exception (the library's access violation among them) leaves
// the heap and the locks in any state, so the filter converts and walks
// paths in fixed storage and calls the system alone, then ends the process
// before Windows reports the crash.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/cancel_cleanup.h"
#include "platform/cancel_registry.h"

namespace {

struct CrashKind {
    DWORD code;
    const char* name;
};
constexpr CrashKind kCrashKinds[] = {
    {EXCEPTION_ACCESS_VIOLATION, "invalid memory access"},
    {EXCEPTION_STACK_OVERFLOW, "stack overflow"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "illegal instruction"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "arithmetic fault"},
};

UINT g_exitCode = 1;
char g_heading[512] = {};
std::atomic<bool> g_crashed{false};

// The path being removed, extended and cut back as the walk goes down.
wchar_t g_path[32768];
constexpr std::size_t kPathRoom = sizeof g_path / sizeof g_path[0];
// Folders deeper than this are left whole: Ghostscript keeps its files flat.
constexpr int kDeepestFolder = 8;

void WriteText(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written,
              nullptr);
}

bool IsDotEntry(const wchar_t* name) {
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

// Empties the folder g_path[0, length), which ends in a backslash. A link
// to a folder is removed, never entered.
void EmptyFolder(std::size_t length, int depth) {
    if (length + 2 > kPathRoom) return;
    g_path[length] = L'*';
    g_path[length + 1] = L'\0';
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(g_path, &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::size_t nameLength = std::wcslen(found.cFileName);
        if (IsDotEntry(found.cFileName) || length + nameLength + 2 > kPathRoom) continue;
        std::wmemcpy(g_path + length, found.cFileName, nameLength + 1);
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (!folder) {
            DeleteFileW(g_path);
            continue;
        }
        if (!link && depth < kDeepestFolder) {
            g_path[length + nameLength] = L'\\';
            EmptyFolder(length + nameLength + 1, depth + 1);
            g_path[length + nameLength] = L'\0';
        }
        RemoveDirectoryW(g_path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void RemoveAfterCrash(const char* path, CleanupKind kind) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, path, -1, g_path, kPathRoom - 2);
    if (units <= 1) return;
    if (kind == CleanupKind::File) {
        DeleteFileW(g_path);
        return;
    }
    std::size_t length = static_cast<std::size_t>(units - 1);
    if (g_path[length - 1] != L'\\') g_path[length++] = L'\\';
    EmptyFolder(length, 0);
    g_path[length] = L'\0';
    RemoveDirectoryW(g_path);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* crash) {
    if (g_crashed.exchange(true)) return EXCEPTION_CONTINUE_SEARCH;
    // Ghostscript holds its files as C streams that deny others the right
    // to delete them; it shares this program's C runtime, so closing every
    // stream lets the files go.
    _fcloseall();
    ForEachPathAfterCrash(RemoveAfterCrash);
    WriteText(g_heading);
    WriteText(CrashReason());
    for (const CrashKind& kind : kCrashKinds) {
        if (kind.code != crash->ExceptionRecord->ExceptionCode) continue;
        WriteText(" (");
        WriteText(kind.name);
        WriteText(")");
    }
    WriteText(".\n");
    TerminateProcess(GetCurrentProcess(), g_exitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void RemoveRegisteredPathsOnCrash(int exitCode, const std::string& heading) {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    g_exitCode = static_cast<UINT>(exitCode);
    heading.copy(g_heading, sizeof g_heading - 1);
    SetUnhandledExceptionFilter(OnCrash);
}
