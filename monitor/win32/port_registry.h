// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrolmon {

// What the port's registry key tells the monitor to do for each job.
struct PortSettings {
    std::wstring command;      // the program started for every job
    DWORD delaySeconds = 300;  // longest wait for the program to take more of the job
    bool runUser = true;       // run as the user who printed, on that user's desktop
    bool showWindow = false;   // give a console program a console window
};

// The monitor's ports are the subkeys of its "Ports" key; the spooler finds
// them there, so a port exists exactly as long as its key.
std::vector<std::wstring> ListPorts();
LSTATUS AddPortKey(const std::wstring& port);
LSTATUS DeletePortKey(const std::wstring& port);

// The port's four values; nothing when the key or "Command" cannot be read.
// A missing number keeps its default. The error is the registry's.
std::optional<PortSettings> ReadPortSettings(const std::wstring& port, LSTATUS& error);

// A port name names one subkey: not empty, no backslash.
bool IsValidPortName(const std::wstring& port);

}  // namespace tavrolmon
