// SPDX-License-Identifier: AGPL-3.0-or-later
#include "spooler_state.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <cstring>

namespace kestrum::testing {

namespace {

// Asks the spooler and the registry what is installed and returns plain values that tests can
// compare. The spooler queries call an Enum function twice: first with no buffer to learn the size
// in bytes, then with a buffer to fill. The records sit at the start of that buffer and their text
// pointers lead into it, so names are copied or compared before it is freed. LocalQueues reports a
// failed listing as a test failure, while the yes-or-no queries answer false.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

std::vector<Queue> LocalQueues() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    // No bytes needed is taken as no printers, so the second call is skipped.
    if (needed == 0) return {};
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) {
        ADD_FAILURE() << "EnumPrintersA failed: " << GetLastError();
        return {};
    }
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    std::vector<Queue> queues;
    for (DWORD i = 0; i < count; ++i) {
        const PRINTER_INFO_2A& p = printers[i];
        queues.push_back(Queue{Text(p.pPrinterName), Text(p.pDriverName), Text(p.pPortName),
                               Text(p.pPrintProcessor), Text(p.pDatatype), p.Attributes});
    }
    return queues;
}

bool DriverRegistered() {
    DWORD needed = 0;
    DWORD count = 0;
    char environment[] = KESTRUM_SPOOLER_ENVIRONMENT;
    EnumPrinterDriversA(nullptr, environment, 1, nullptr, 0, &needed, &count);
    // One spare byte keeps data() pointing at real storage when needed is 0; the call is still
    // told needed.
    std::vector<BYTE> buffer(needed + 1);
    if (!EnumPrinterDriversA(nullptr, environment, 1, buffer.data(), needed, &needed, &count)) {
        return false;
    }
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (std::strcmp(drivers[i].pName, kDriverName) == 0) return true;
    }
    return false;
}

bool MonitorRegistered() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumMonitorsA(nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    if (!EnumMonitorsA(nullptr, 1, buffer.data(), needed, &needed, &count)) return false;
    const auto* monitors = reinterpret_cast<const MONITOR_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (std::strcmp(monitors[i].pName, "ScrivantoPort") == 0) return true;
    }
    return false;
}

bool KeyExists(const char* path) {
    HKEY key = nullptr;
    // Any failure to open counts as absent, including a key that exists but denies read access.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

bool PortListed() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPortsA(nullptr, 1, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    if (!EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &count)) return false;
    const auto* ports = reinterpret_cast<const PORT_INFO_1A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (std::strcmp(ports[i].pName, "ScrivantoPort") == 0) return true;
    }
    return false;
}

}  // namespace kestrum::testing
