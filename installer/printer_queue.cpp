// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer_installer.h"
#include "step_codes.h"

namespace kestrum {

namespace {

// Adds the printer queue, and finds or deletes the queues that use this driver. Searching and
// deleting go by driver name and not by queue name, so a queue the user has renamed is still
// found, and so are further queues on the same driver.
constexpr std::uint32_t kAttributeDirect = 2;

}  // namespace

// The record refers to the port and the driver by name, so InstallSpoolerObjects creates both
// before this step.
bool CPrinterInstaller::AddPrinterQueue() {
    const PrinterRecord record{m_printerName, m_portName, m_driverName,
                               "WinPrint",    "RAW",      kAttributeDirect};
    if (!m_ops.AddLocalPrinter(record)) {
        FailStep(step::kAddPrinter);
        return false;
    }
    return true;
}

std::optional<std::vector<PrinterEntry>> CPrinterInstaller::ListLocalPrinters() {
    const std::uint32_t size = m_ops.LocalPrintersSize();
    // Size zero is taken as an empty list and not as a failure: a search then finds nothing and a
    // deletion has nothing to do.
    if (size == 0) return std::vector<PrinterEntry>{};
    std::optional<std::vector<PrinterEntry>> printers = m_ops.ListLocalPrinters(size);
    if (!printers) FailStep(step::kListPrinters);
    return printers;
}

CPrinterInstaller::PrinterSearch CPrinterInstaller::FindPrinterOfDriver() {
    const std::optional<std::vector<PrinterEntry>> printers = ListLocalPrinters();
    // Kept apart from "not found" so that TestInstalled can show an error. ListLocalPrinters has
    // already recorded the status.
    if (!printers) return {.listed = false, .found = false};
    for (const PrinterEntry& printer : *printers) {
        // Letter case counts: a driver named otherwise is someone else's.
        if (printer.driverName == m_driverName) return {.listed = true, .found = true};
    }
    return {.listed = true, .found = false};
}

bool CPrinterInstaller::DeletePrintersOfDriver() {
    const std::optional<std::vector<PrinterEntry>> printers = ListLocalPrinters();
    if (!printers) return false;
    for (const PrinterEntry& printer : *printers) {
        // The first queue that cannot be deleted ends the loop; those deleted before it stay
        // deleted.
        if (printer.driverName == m_driverName && !DeletePrinterByName(printer.printerName)) {
            return false;
        }
    }
    return true;
}

// Opening and deleting have separate step codes, so the message tells which of the two was
// refused.
bool CPrinterInstaller::DeletePrinterByName(const std::string& printerName) {
    std::unique_ptr<PrinterSession> printer =
        m_ops.OpenPrinterHandle(printerName, PrinterAccess::All);
    if (!printer) {
        FailStep(step::kOpenPrinter);
        return false;
    }
    if (!printer->DeletePrinter()) {
        FailStep(step::kDeletePrinter);
        return false;
    }
    return true;
}

}  // namespace kestrum
