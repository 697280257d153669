// SPDX-License-Identifier: AGPL-3.0-or-later
#include "port_registry.h"

#include <algorithm>
#include <string_view>

#include "monitor/port_name.h"
#include "platform/win32/unique_handles.h"

namespace tavrolmon {

namespace {

// The monitor is registered under the name of its one port. MONITORINIT's
// registry helpers would say where, but not every spooler provides them.
const std::wstring kPortsKey =
    std::wstring(L"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\") + kPortNameWide +
    L"\\Ports";
// One day, 86,400 seconds. JobProcess::Start multiplies the delay by 1000, and 86,400,000 still
// fits a DWORD, where 5,000,000 seconds would wrap around to a much shorter wait.
constexpr DWORD kMaxDelaySeconds = 24 * 60 * 60;

std::wstring PortKey(const std::wstring& port) {
    return kPortsKey + L"\\" + port;
}

std::optional<DWORD> ReadNumber(HKEY key, const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    // A value that is missing, of another type or longer than four bytes gives nothing, and the
    // caller keeps its default.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::wstring> ReadText(HKEY key, const wchar_t* name, LSTATUS& error) {
    DWORD size = 0;
    DWORD type = 0;
    error = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    if (error != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        // The query itself succeeded, so without this the caller would get no text together with a
        // success code.
        error = ERROR_INVALID_DATA;
        return std::nullopt;
    }
    // Registry text may lack its terminating zero, so one more is added. "C:\a.exe" stored with
    // its zero takes 18 bytes, which gives 10 characters here, and the resize below cuts them back
    // to 8.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    error =
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size);
    if (error != ERROR_SUCCESS) return std::nullopt;
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

}  // namespace

bool IsValidPortName(const std::wstring& port) {
    return !port.empty() && port.find(L'\\') == std::wstring::npos;
}

std::vector<std::wstring> ListPorts() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPortsKey.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS)
        return {};
    const UniqueKey key(raw);
    std::vector<std::wstring> ports;
    wchar_t name[MAX_PATH + 1];
    for (DWORD index = 0;; ++index) {
        // Reset each round, because the call replaces the buffer's size with the length of the
        // name it found.
        DWORD length = MAX_PATH + 1;
        if (RegEnumKeyExW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            // Running out of subkeys is the usual way here, but any other error also ends the list
            // with the names found so far.
            return ports;
        }
        ports.emplace_back(name, length);
    }
}

LSTATUS AddPortKey(const std::wstring& port) {
    HKEY raw = nullptr;
    // Opens the key if it exists, so adding a port twice succeeds and keeps its values. A new key
    // has no "Command", and ReadPortSettings fails until one is written.
    const LSTATUS status =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, PortKey(port).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &raw, nullptr);
    const UniqueKey key(raw);
    return status;
}

LSTATUS DeletePortKey(const std::wstring& port) {
    // Removes the key with its values, but fails if it has subkeys.
    return RegDeleteKeyW(HKEY_LOCAL_MACHINE, PortKey(port).c_str());
}

std::optional<PortSettings> ReadPortSettings(const std::wstring& port, LSTATUS& error) {
    HKEY raw = nullptr;
    error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, PortKey(port).c_str(), 0, KEY_READ, &raw);
    if (error != ERROR_SUCCESS) return std::nullopt;
    const UniqueKey key(raw);
    PortSettings settings;
    std::optional<std::wstring> command = ReadText(key.Get(), L"Command", error);
    if (!command) return std::nullopt;
    settings.command = std::move(*command);
    if (const std::optional<DWORD> delay = ReadNumber(key.Get(), L"Delay")) {
        // Zero means the default, not "no wait": 0 gives 300, 60 stays 60 and 100,000 becomes
        // 86,400. The parentheses keep a `min` macro from windows.h from taking over the call.
        settings.delaySeconds =
            *delay == 0 ? settings.delaySeconds : (std::min)(*delay, kMaxDelaySeconds);
    }
    if (const std::optional<DWORD> runUser = ReadNumber(key.Get(), L"RunUser")) {
        settings.runUser = *runUser != 0;
    }
    if (const std::optional<DWORD> show = ReadNumber(key.Get(), L"ShowWindow")) {
        settings.showWindow = *show != 0;
    }
    return settings;
}

}  // namespace tavrolmon
