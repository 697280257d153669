// SPDX-License-Identifier: AGPL-3.0-or-later
// A port monitor for the Wine tests only, installed under the file name the
// product's monitor has: it keeps its ports as keys under its registry key,
// creates them through "AddPort" on its configuration interface and deletes
// them again. It prints nothing.
#include <windows.h>
#include <winsplp.h>

#include <string>

namespace {

constexpr wchar_t kPortsKey[] =
    L"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ScrivantoPort\\Ports";

// The configuration handle needs only to be non-null and recognisable.
HANDLE const kXcvHandle = reinterpret_cast<HANDLE>(0x5843);

std::wstring PortKey(const wchar_t* port) {
    return std::wstring(kPortsKey) + L"\\" + port;
}

BOOL WINAPI EnumPorts(HANDLE, LPWSTR, DWORD, LPBYTE, DWORD, LPDWORD needed, LPDWORD returned) {
    *needed = 0;
    *returned = 0;
    return TRUE;
}

BOOL WINAPI OpenPort(HANDLE, LPWSTR, PHANDLE handle) {
    *handle = nullptr;
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL WINAPI ClosePort(HANDLE) {
    return TRUE;
}

BOOL WINAPI DeletePort(HANDLE, LPWSTR, HWND, LPWSTR port) {
    const LSTATUS status = RegDeleteKeyW(HKEY_LOCAL_MACHINE, PortKey(port).c_str());
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

BOOL WINAPI XcvOpenPort(HANDLE, LPCWSTR, ACCESS_MASK, PHANDLE xcv) {
    *xcv = kXcvHandle;
    return TRUE;
}

DWORD WINAPI XcvDataPort(HANDLE xcv, LPCWSTR command, PBYTE input, DWORD inputBytes, PBYTE, DWORD,
                         PDWORD outputNeeded) {
    *outputNeeded = 0;
    if (xcv != kXcvHandle || lstrcmpW(command, L"AddPort") != 0) return ERROR_INVALID_FUNCTION;
    const auto* port = reinterpret_cast<const wchar_t*>(input);
    // The name comes with its terminating zero and a byte count to match.
    if (inputBytes != (static_cast<DWORD>(lstrlenW(port)) + 1) * sizeof(wchar_t)) {
        return ERROR_INVALID_DATA;
    }
    HKEY key = nullptr;
    const LSTATUS status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, PortKey(port).c_str(), 0, nullptr, 0,
                                           KEY_WRITE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) RegCloseKey(key);
    return static_cast<DWORD>(status);
}

BOOL WINAPI XcvClosePort(HANDLE) {
    return TRUE;
}

VOID WINAPI Shutdown(HANDLE) {}

MONITOR2 g_monitor = [] {
    MONITOR2 monitor{};
    monitor.cbSize = sizeof monitor;
    monitor.pfnEnumPorts = EnumPorts;
    monitor.pfnOpenPort = OpenPort;
    monitor.pfnClosePort = ClosePort;
    monitor.pfnDeletePort = DeletePort;
    monitor.pfnXcvOpenPort = XcvOpenPort;
    monitor.pfnXcvDataPort = XcvDataPort;
    monitor.pfnXcvClosePort = XcvClosePort;
    monitor.pfnShutdown = Shutdown;
    return monitor;
}();

}  // namespace

extern "C" LPMONITOR2 WINAPI InitializePrintMonitor2(PMONITORINIT, PHANDLE monitor) {
    *monitor = reinterpret_cast<HANDLE>(&g_monitor);
    return &g_monitor;
}
