// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ansi_text.h"
#include "install_steps.h"
#include "monitor/port_name.h"
#include "platform/folder_paths.h"
#include "printer_installer.h"
#include "step_codes.h"

namespace kestrum {

namespace {

// Puts the installer's single steps into the order for testing, installing and removing.
// Installing sets up the monitor, then port, driver and queue, then the port settings, and finally
// opens the new printer as a check. Each later object relies on earlier ones, so removal goes the
// other way, from queues to the monitor file. Both directions share the record's status, which
// holds the first failure until it is reset.
constexpr char kMonitorFile[] = "Tavrolmonnt.dll";
constexpr char kProgramFile[] = "Scrivanto.exe";
constexpr char kDriverFilesFolder[] = "DriverFiles";

}  // namespace

// A failed listing shows a message and also gives false, so the caller's result is the same as for
// a printer that is not installed.
bool CPrinterInstaller::TestInstalled() {
    const PrinterSearch search = FindPrinterOfDriver();
    if (!search.listed) {
        ReportError("Error while testing for existing printer");
        return false;
    }
    return search.found;
}

bool CPrinterInstaller::RunInstall(ModuleHandle module) {
    const std::optional<std::string> libraryPath = m_ops.ModuleFileName(module);
    if (!libraryPath) {
        ReportError("Cannot retrieve path");
        return false;
    }
    // In double-byte code pages the second byte of a character can equal a backslash, hence the
    // lead-byte test.
    const std::optional<std::size_t> lastBackslash =
        FindLastBackslash(*libraryPath, [this](char c) { return m_ops.IsLeadByte(c); });
    if (!lastBackslash) {
        ReportError("Error while retrieving path");
        return false;
    }
    // The backslash is kept, so "C:\K\lib.dll" gives "C:\K\" and the driver files are looked for
    // in "C:\K\DriverFiles".
    const std::string installationFolder = libraryPath->substr(0, *lastBackslash + 1);
    const std::string driverFilesFolder = installationFolder + kDriverFilesFolder;

    // RunSteps calls the failure message before any undo. That order matters, because
    // RemoveSpoolerObjects resets the status the message prints. The last two steps show their own
    // text and do not use the status.
    return !RunSteps({
        {[&] { return InstallMonitor(kPortName, kMonitorFile, driverFilesFolder); },
         [this] { RemoveMonitor(kPortName); },
         [this] { ReportStepError("Printer installation error 1"); }},
        {[&] { return InstallSpoolerObjects(driverFilesFolder, m_ownerWindow) == 0; },
         [this] { RemoveSpoolerObjects(m_ownerWindow); },
         [this] { ReportStepError("Printer installation error 2"); }},
        {[&] {
             return WritePortSettings(
                 PathInFolder(installationFolder, kProgramFile, kWindowsFolderSeparator));
         },
         {},
         {}},
        {[this] { return m_ops.OpenPrinterHandle(m_printerName, PrinterAccess::All) != nullptr; },
         {},
         [this] { ReportError("Could not open the printer for setting paths (1)"); }},
    });
}

// Gives 0 or the status code of the first failure. Errors during the rollback do not replace that
// code, since SetStatus keeps the first one.
std::int32_t CPrinterInstaller::InstallSpoolerObjects(const std::string& driverFilesFolder,
                                                      WindowHandle ownerWindow) {
    ResetStatus();
    if (m_printerName.empty()) {
        SetStatus(step::kPrinterNameEmpty);
        return m_status;
    }
    if (driverFilesFolder.empty()) {
        SetStatus(step::kDriverFilesFolderMissing);
        return m_status;
    }
    const bool installed = !RunSteps({
        {[this] { return CreatePort(); }, [this, ownerWindow] { RemovePort(ownerWindow); }, {}},
        // A failed copy or registration takes its staged copies with it; a
        // failed queue leaves them in the driver directory.
        {[&] { return CopyDriverFiles(driverFilesFolder) && RegisterDriver(); },
         [this] { UnregisterDriver(); }, [this] { DeleteStagedDriverFiles(); }},
        {[this] { return AddPrinterQueue(); }, {}, {}},
    });
    if (!installed) return m_status;
    // This may record a status of its own if the driver directory is not found, but the literal 0
    // below still reports success.
    DeleteStagedDriverFiles();
    return 0;
}

std::int32_t CPrinterInstaller::RemoveSpoolerObjects(WindowHandle ownerWindow) {
    ResetStatus();
    if (m_printerName.empty()) {
        SetStatus(step::kPrinterNameEmpty);
        return m_status;
    }
    // A failure does not end the clean-up: driver and port are still tried, and the status
    // returned is that of the first failure.
    if (!DeletePrintersOfDriver()) {
        UnregisterDriver();
        RemovePort(ownerWindow);
        return m_status;
    }
    if (!UnregisterDriver()) {
        RemovePort(ownerWindow);
        return m_status;
    }
    RemovePort(ownerWindow);
    return 0;
}

bool CPrinterInstaller::RunRemove() {
    if (RemoveSpoolerObjects(m_ownerWindow) != 0) {
        ReportStepError("Printer removal error 3");
        return false;
    }
    // The status is still clear here, because RemoveSpoolerObjects reset it and returned 0, so
    // message 4 or 5 shows its own step's code.
    if (!RemoveMonitor(kPortName)) {
        ReportStepError("Printer removal error 4");
        return false;
    }
    if (!DeleteMonitorFile(kMonitorFile)) {
        ReportStepError("Printer removal error 5");
        return false;
    }
    return true;
}

}  // namespace kestrum
