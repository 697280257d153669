// SPDX-License-Identifier: AGPL-3.0-or-later
// A user's Kestrum.dll, put in the install folder in place of the setup's:
// it removes nothing, says the printer is removed and not installed, and
// leaves a file behind to show that it ran.
#include <windows.h>

namespace {

int LeaveTrace(const char* call) {
    HANDLE trace = CreateFileA("C:\\planted-kestrum-ran.txt", FILE_APPEND_DATA, FILE_SHARE_READ,
                               nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(trace, call, lstrlenA(call), &written, nullptr);
    CloseHandle(trace);
    return 0;
}

}  // namespace

extern "C" int WINAPI InstallPrinter(HWND, int, int) {
    return LeaveTrace("InstallPrinter\n");
}

extern "C" int WINAPI IsInstalled(HWND, int, int) {
    LeaveTrace("IsInstalled\n");
    return 1;
}

extern "C" int WINAPI RemovePrinter(HWND, int, int) {
    return LeaveTrace("RemovePrinter\n");
}
