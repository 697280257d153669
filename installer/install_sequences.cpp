// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ansi_text.h"
#include "join_path.h"
#include "printer_installer.h"
#include "step_codes.h"

namespace kestrum {

namespace {

constexpr char kMonitorName[] = "ScrivantoPort";
constexpr char kMonitorFile[] = "Tavrolmonnt.dll";
constexpr char kProgramFile[] = "Scrivanto.exe";
constexpr char kDriverFilesFolder[] = "DriverFiles";

}  // namespace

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
    const std::optional<std::size_t> lastBackslash =
        FindLastBackslash(*libraryPath, [this](char c) { return m_ops.IsLeadByte(c); });
    if (!lastBackslash) {
        ReportError("Error while retrieving path");
        return false;
    }
    const std::string installationFolder = libraryPath->substr(0, *lastBackslash + 1);
    const std::string driverFilesFolder = installationFolder + kDriverFilesFolder;

    if (!InstallMonitor(kMonitorName, kMonitorFile, driverFilesFolder)) {
        ReportStepError("Printer installation error 1");
        return false;
    }
    if (InstallSpoolerObjects(driverFilesFolder, m_ownerWindow) != 0) {
        ReportStepError("Printer installation error 2");
        RemoveMonitor(kMonitorName);
        return false;
    }
    if (!WritePortSettings(JoinPath(installationFolder, kProgramFile))) {
        UndoInstall();
        return false;
    }
    if (!m_ops.OpenPrinterHandle(m_printerName, PrinterAccess::All)) {
        ReportError("Could not open the printer for setting paths (1)");
        UndoInstall();
        return false;
    }
    return true;
}

void CPrinterInstaller::UndoInstall() {
    RemoveSpoolerObjects(m_ownerWindow);
    RemoveMonitor(kMonitorName);
}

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
    if (!CreatePort()) return m_status;
    if (!CopyDriverFiles(driverFilesFolder) || !RegisterDriver()) {
        DeleteStagedDriverFiles();
        RemovePort(ownerWindow);
        return m_status;
    }
    if (!AddPrinterQueue()) {
        // The staged copies stay in the driver directory on this path.
        UnregisterDriver();
        RemovePort(ownerWindow);
        return m_status;
    }
    DeleteStagedDriverFiles();
    return 0;
}

std::int32_t CPrinterInstaller::RemoveSpoolerObjects(WindowHandle ownerWindow) {
    ResetStatus();
    if (m_printerName.empty()) {
        SetStatus(step::kPrinterNameEmpty);
        return m_status;
    }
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
    if (!RemoveMonitor(kMonitorName)) {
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
