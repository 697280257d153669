// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "spooler_ops.h"

namespace kestrum {

inline constexpr char kEnvironment[] = KESTRUM_SPOOLER_ENVIRONMENT;

// The installer record of one export call: the fixed names of everything it
// creates or removes, the driver files in driver-record order, the owner of its
// message boxes, and the status of the running sequence. Every step works
// through the SpoolerOps it was given, which must outlive the record.
class CPrinterInstaller {
public:
    // fileTable ends with a null entry.
    CPrinterInstaller(const char* printerName, const char* portName, const char* driverName,
                      const char* hardwareId, const char* const* fileTable, SpoolerOps& ops);
    CPrinterInstaller(const CPrinterInstaller&) = delete;
    CPrinterInstaller& operator=(const CPrinterInstaller&) = delete;

    // Sequences of the three exports.
    bool TestInstalled();
    bool RunInstall(ModuleHandle module);
    bool RunRemove();
    std::int32_t InstallSpoolerObjects(const std::string& driverFilesFolder,
                                       WindowHandle ownerWindow);
    std::int32_t RemoveSpoolerObjects(WindowHandle ownerWindow);

    // Port monitor and port.
    bool InstallMonitor(const std::string& monitorName, const std::string& monitorFile,
                        const std::string& driverFilesFolder);
    bool CreatePort();
    bool WritePortSettings(const std::string& programPath);
    bool RemovePort(WindowHandle ownerWindow);
    bool RemoveMonitor(const std::string& monitorName);
    void DeleteMonitorFile(const std::string& monitorFile);

    // PostScript driver.
    bool CopyDriverFiles(const std::string& driverFilesFolder);
    bool DeleteStagedDriverFiles();
    bool RegisterDriver();
    bool UnregisterDriver();
    DriverRecord BuildDriverRecord(const std::string& driverDirectory) const;

    // Printer queue.
    bool AddPrinterQueue();
    struct PrinterSearch {
        bool listed = false;
        bool found = false;
    };
    PrinterSearch FindPrinterOfDriver();
    bool DeletePrintersOfDriver();
    bool DeletePrinterByName(const std::string& printerName);

    // Spooler service.
    void StopServiceByName(const std::string& serviceName);
    void StartServiceByName(const std::string& serviceName);
    void SpoolerRestartAround(const std::function<void()>& action);

    // Records the first failure of a sequence; later calls change nothing.
    void SetStatus(std::int32_t code, std::int32_t detail = 0);
    void ResetStatus();
    void ReportError(const std::string& text);

    std::string m_printerName;
    std::string m_portName;
    std::string m_driverName;
    std::string m_hardwareId;
    std::string m_monitorName = "Local Port";
    std::vector<std::string> m_driverFiles;
    std::int32_t m_status = 0;
    std::int32_t m_detail = 0;  // the platform's error code of the failing call
    bool m_statusSet = false;
    WindowHandle m_ownerWindow = nullptr;

private:
    // SetStatus with the platform's error code of the call that just failed.
    void FailStep(std::int32_t code);
    void ReportStepError(const std::string& prefix);
    std::optional<std::vector<PrinterEntry>> ListLocalPrinters();
    std::vector<std::uint8_t> PortNameData() const;

    SpoolerOps& m_ops;
};

// "<prefix> <status> (<detail>)", the form of the installer's numbered messages.
std::string FormatStepMessage(const std::string& prefix, std::int32_t status, std::int32_t detail);

}  // namespace kestrum
