// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// Where the printer application is reached and keeps its state.
struct ServiceSettings {
    std::string socket;           // the local socket, where users are proven
    int port;                     // on the loopback address, or every address
    std::string stateFolder;      // the printer's saved state and its spool
    std::string deliveryProgram;  // see JobDelivery
    std::string cupsFilesConf;    // names the CUPS scheduler's account
    bool listenOnNetwork;         // and announce the printer by DNS-SD
};

// Runs the printer "Scrivanto" until the service is told to stop; the exit
// status.
int RunPrinterService(const ServiceSettings& settings);
