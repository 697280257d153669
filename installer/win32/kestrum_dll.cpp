// SPDX-License-Identifier: AGPL-3.0-or-later
#include <windows.h>

#include "kestrum_exports.h"
#include "windows_spooler_ops.h"

namespace {

// The library's own module, for finding the folder it was installed in.
HMODULE g_module = nullptr;

int RunExportOnWindows(kestrum::Export which, HWND ownerWindow) {
    kestrum::win32::WindowsSpoolerOps ops;
    return kestrum::RunExport(which, ownerWindow, g_module, ops);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

// The second and third arguments are part of the calling convention the setup
// program uses and carry nothing.
extern "C" int WINAPI InstallPrinter(HWND ownerWindow, int, int) {
    return RunExportOnWindows(kestrum::Export::InstallPrinter, ownerWindow);
}

extern "C" int WINAPI IsInstalled(HWND ownerWindow, int, int) {
    return RunExportOnWindows(kestrum::Export::IsInstalled, ownerWindow);
}

extern "C" int WINAPI RemovePrinter(HWND ownerWindow, int, int) {
    return RunExportOnWindows(kestrum::Export::RemovePrinter, ownerWindow);
}
