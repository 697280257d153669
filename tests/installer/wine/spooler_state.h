// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What Wine's spooler and registry hold of the printer's objects, for the
// tests to compare before and after Kestrum's calls.
namespace kestrum::testing {

inline constexpr char kPortKey[] =
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ScrivantoPort\\Ports\\ScrivantoPort";
inline constexpr char kMonitorKey[] =
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ScrivantoPort";
inline constexpr char kDriverName[] = "Scrivanto Virtual Printer";

struct Queue {
    std::string name;
    std::string driver;
    std::string port;
    std::string processor;
    std::string dataType;
    DWORD attributes;
};

std::vector<Queue> LocalQueues();
bool DriverRegistered();
bool MonitorRegistered();
bool PortListed();
bool KeyExists(const char* path);
inline bool PortKeyExists() {
    return KeyExists(kPortKey);
}

}  // namespace kestrum::testing
