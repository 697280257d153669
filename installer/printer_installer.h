// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "spooler_ops.h"

namespace kestrum {

// The spooler environments the installer registers its monitor and driver
// for: the one of the system it runs on, whatever the library is built for,
// since a spooler loads only monitors and drivers of its own architecture.
inline constexpr char kEnvironmentX86[] = "Windows NT x86";
inline constexpr char kEnvironmentX64[] = "Windows x64";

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
    // Where the setup program placed the monitor of this system's architecture.
    std::string MonitorSourceFolder(const std::string& driverFilesFolder) const;
    bool CreatePort();
    bool WritePortSettings(const std::string& programPath);
    bool RemovePort(WindowHandle ownerWindow);
    bool RemoveMonitor(const std::string& monitorName);
    bool DeleteMonitorFile(const std::string& monitorFile);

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

    // Spooler service. Each waits, for a bounded time, until the service has
    // reached the state asked for; a refusal or a timeout gives its platform
    // error code. A service that does not exist needs neither.
    std::optional<PlatformError> StopServiceByName(const std::string& serviceName);
    std::optional<PlatformError> StartServiceByName(const std::string& serviceName);
    // Stops the Spooler, runs the action, starts the Spooler again; false,
    // with the step code given, when the Spooler refused to stop or to start.
    // The action does not run when the Spooler did not stop.
    bool SpoolerRestartAround(const std::function<void()>& action, std::int32_t failureCode);

    // Records the first failure of a sequence; later calls change nothing.
    void SetStatus(std::int32_t code, std::int32_t detail = 0);
    void ResetStatus();
    void ReportError(const std::string& text);

    std::string m_printerName;
    std::string m_portName;
    std::string m_driverName;
    std::string m_hardwareId;
    std::string m_monitorName = "Local Port";
    std::string m_environment;  // of the system the installer runs on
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
    std::optional<PlatformError> ChangeServiceState(const std::string& serviceName,
                                                    ServiceAccess access);
    std::vector<std::uint8_t> PortNameData() const;

    SpoolerOps& m_ops;
};

// "<prefix> <status> (<detail>)", the form of the installer's numbered messages.
std::string FormatStepMessage(const std::string& prefix, std::int32_t status, std::int32_t detail);

}  // namespace kestrum
