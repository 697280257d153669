// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spooler_ops.h"

namespace kestrum {

// One value under the port's registry key, as the port monitor reads it.
struct PortSetting {
    std::string name;
    RegistryType type;
    std::vector<std::uint8_t> data;  // its size is the size stored
};

// The key under HKEY_LOCAL_MACHINE that holds a port's settings.
std::string PortSettingsKeyPath(const std::string& monitorName, const std::string& portName);

// The four values, in the order they are written, that make the monitor start
// the program for every job.
std::vector<PortSetting> PortSettings(const std::string& programPath);

}  // namespace kestrum
