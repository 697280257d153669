// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// The system-wide printer settings, read by the backend as the job's user.
// Lines are "key = value"; blank lines and lines starting with '#' are
// ignored, and so are unknown keys, so a newer file does not break an
// older backend. A key given twice counts where it comes first, as in
// every settings file of the product.
struct PrinterConfig {
    // "keep" (default): a job whose user runs no agent waits in their
    // spool. "convert": it is converted at once, without a dialog, into the
    // user's documents folder, as a print server without desktops needs.
    bool convertWithoutAgent = false;
    // The program that converts a job without an agent.
    std::string program;
    // What one such conversion may take: a job that loops or hoards memory
    // must not hold the queue, or the server, for everyone else.
    unsigned timeLimitSeconds = 600;
    unsigned memoryLimitMiB = 2048;
    // "yes" (default): a long job may be converted by several Ghostscript
    // instances at once, as the user's settings allow. "no": always one,
    // for a server whose processors are for others too.
    bool parallelConversion = true;
    // "no" (default): the printer application listens only on this
    // computer (its socket and the loopback port). "yes": on the network
    // too, and it announces the printer by DNS-SD.
    bool listenOnNetwork = false;
};

// The file named by the variable SCRIVANTO_PRINTER_CONF (which CUPS passes
// when cupsd.conf sets it), or else the system's file. A missing file
// gives the defaults.
std::string PrinterConfigPath();

PrinterConfig ReadPrinterConfig(const std::string& path, const std::string& defaultProgram);
