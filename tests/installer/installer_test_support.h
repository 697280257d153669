// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <set>
#include <string>

#include "kestrum_exports.h"
#include "simulated_spooler.h"

namespace kestrum::testing {

inline const std::string kPortKey =
    "key SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\ScrivantoPort\\Ports\\ScrivantoPort";
inline const std::string kMonitorFile = "system file Tavrolmonnt.dll";
inline const std::string kMonitor = "monitor ScrivantoPort";
inline const std::string kPort = "port ScrivantoPort";
inline const std::string kDriver = "driver Scrivanto Virtual Printer";
inline const std::string kPrinter = "printer Scrivanto";

// Everything a complete installation leaves behind.
inline const std::set<std::string> kInstalled = {kMonitorFile, kMonitor, kPort,
                                                 kDriver,      kPrinter, kPortKey};

// An owner window as the setup program passes it; never dereferenced.
inline WindowHandle const kOwner = reinterpret_cast<WindowHandle>(0x1234);

inline std::int32_t CallExport(Export which, SimulatedSpooler& spooler,
                               WindowHandle owner = kOwner) {
    return RunExport(which, owner, nullptr, spooler);
}

// A spooler on which InstallPrinter has completed.
inline void Install(SimulatedSpooler& spooler) {
    spooler.PlaceInstallationFiles();
    CallExport(Export::InstallPrinter, spooler);
    spooler.calls.clear();
}

}  // namespace kestrum::testing
