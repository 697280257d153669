// SPDX-License-Identifier: AGPL-3.0-or-later
#include <cstring>

#include "monitor/port_name.h"
#include "platform/folder_paths.h"
#include "platform_errors.h"
#include "port_settings.h"
#include "printer_installer.h"
#include "step_codes.h"

namespace kestrum {

namespace {

// The subfolder of the driver files that holds the 64-bit monitor.
constexpr char kX64Folder[] = "x64";

// Gives the four bytes of a registry DWORD. On a little-endian machine 300, which is 0x012C,
// becomes 2C 01 00 00.
std::vector<std::uint8_t> DwordData(std::uint32_t value) {
    std::vector<std::uint8_t> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);  // the machine's byte order
    return data;
}

}  // namespace

// For monitor "M" and port "P" the path ends in "\Monitors\M\Ports\P".
std::string PortSettingsKeyPath(const std::string& monitorName, const std::string& portName) {
    return "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + monitorName + "\\Ports\\" +
           portName;
}

// The order counts, because WritePortSettings names a failed value by its position. A program path
// of 20 characters gives a Command value of 21 bytes.
std::vector<PortSetting> PortSettings(const std::string& programPath) {
    std::vector<std::uint8_t> command(programPath.begin(), programPath.end());
    command.push_back(0);  // the stored size counts the terminating zero
    return {
        {"Command", RegistryType::String, command},
        {"Delay", RegistryType::Dword, DwordData(300)},
        {"RunUser", RegistryType::Dword, DwordData(1)},
        {"ShowWindow", RegistryType::Dword, DwordData(0)},
    };
}

// Only the x64 environment has a subfolder; for x86 the monitor lies directly among the driver
// files.
std::string CPrinterInstaller::MonitorSourceFolder(const std::string& driverFilesFolder) const {
    return m_environment == kEnvironmentX64
               ? PathInFolder(driverFilesFolder, kX64Folder, kWindowsFolderSeparator)
               : driverFilesFolder;
}

// Copies the monitor file into the system directory and registers it with the spooler. The file
// must be in place first, as AddPortMonitor is given only its name and not a path. Each failure
// leaves a status for the caller to report.
bool CPrinterInstaller::InstallMonitor(const std::string& monitorName,
                                       const std::string& monitorFile,
                                       const std::string& driverFilesFolder) {
    const std::optional<std::string> systemFolder = m_ops.SystemDirectory();
    if (!systemFolder) {
        FailStep(step::kSystemDirectory);
        return false;
    }
    const std::string source =
        PathInFolder(MonitorSourceFolder(driverFilesFolder), monitorFile, kWindowsFolderSeparator);
    const std::string destination =
        PathInFolder(*systemFolder, monitorFile, kWindowsFolderSeparator);
    // The spooler holds a loaded monitor open; it lets go only when stopped.
    // A deletion that fails anyway makes the copy fail.
    if (m_ops.FileExists(destination) &&
        !SpoolerRestartAround([&] { m_ops.RemoveFile(destination); }, step::kSpoolerRestart)) {
        // SpoolerRestartAround has already recorded the step code, so no FailStep is needed.
        return false;
    }
    // Registering after a failed copy would register whatever monitor file
    // an earlier installation left there.
    if (!m_ops.CopyFileOver(source, destination)) {
        FailStep(step::kCopyMonitorFile);
        return false;
    }
    if (!m_ops.AddPortMonitor(monitorName, m_environment, monitorFile)) {
        FailStep(step::kAddMonitor);
        return false;
    }
    // CreatePort opens the monitor by this name. It changes only after registration succeeded;
    // until then it stays "Local Port".
    m_monitorName = monitorName;
    return true;
}

// Gives the port name as UTF-16, low byte first, with a two-byte terminator. A name of 5 units
// takes (5 + 1) * 2 = 12 bytes, and "A" becomes 41 00 00 00.
std::vector<std::uint8_t> CPrinterInstaller::PortNameData() const {
    const std::u16string wide = m_ops.WidenAnsi(m_portName);
    std::vector<std::uint8_t> data;
    data.reserve((wide.size() + 1) * 2);
    for (char16_t c : wide) {
        data.push_back(static_cast<std::uint8_t>(c & 0xFF));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

// Adds the port through the monitor's own configuration session, so InstallMonitor has to run
// before it for the port to belong to the new monitor.
bool CPrinterInstaller::CreatePort() {
    std::unique_ptr<PrinterSession> monitor =
        m_ops.OpenPrinterHandle(",XcvMonitor " + m_monitorName, PrinterAccess::AdministerServer);
    if (!monitor) {
        FailStep(step::kOpenMonitorConfig);
        return false;
    }
    if (!monitor->SendXcvData(u"AddPort", PortNameData())) {
        FailStep(step::kAddPort);
        return false;
    }
    return true;
}

// Uses the port name for both parts of the key path, matching RunInstall, which registers the
// monitor under that same name. Failures are shown here directly, without the status.
bool CPrinterInstaller::WritePortSettings(const std::string& programPath) {
    std::unique_ptr<RegistryKey> key =
        m_ops.CreateLocalMachineKey(PortSettingsKeyPath(kPortName, kPortName));
    if (!key) {
        ReportError("Could not access the port registry settings");
        return false;
    }
    int number = 0;
    for (const PortSetting& setting : PortSettings(programPath)) {
        // Counted from 1 for the message: a failure at "Delay" is reported as (2). Values written
        // before it stay in the key.
        ++number;
        if (!key->SetValue(setting.name, setting.type, setting.data)) {
            ReportError("Could not write the port registry settings (" + std::to_string(number) +
                        ")");
            return false;
        }
    }
    return true;
}

bool CPrinterInstaller::RemovePort(WindowHandle ownerWindow) {
    // An absent port is as good as a removed one.
    m_ops.DeletePortByName(ownerWindow, m_ops.WidenAnsi(m_portName));
    return true;
}

// Succeeds as well when the monitor is not registered, so a removal can be repeated.
bool CPrinterInstaller::RemoveMonitor(const std::string& monitorName) {
    if (m_ops.DeletePortMonitor(m_environment, monitorName)) return true;
    // Read straight after the failed call, before another platform call can change it.
    const PlatformError error = m_ops.LastError();
    if (IsObjectAlreadyGone(error, platform_error::kUnknownPrintMonitor)) return true;
    SetStatus(step::kDeleteMonitor, static_cast<std::int32_t>(error));
    return false;
}

// Deletes the monitor file while the Spooler is stopped, since a loaded monitor is held open.
// Without a system directory or without the file there is nothing to delete and the result is
// true, with no restart of the Spooler.
bool CPrinterInstaller::DeleteMonitorFile(const std::string& monitorFile) {
    const std::optional<std::string> systemFolder = m_ops.SystemDirectory();
    if (!systemFolder) return true;
    const std::string path = PathInFolder(*systemFolder, monitorFile, kWindowsFolderSeparator);
    if (!m_ops.FileExists(path)) return true;
    bool deleted = false;
    PlatformError deleteError = 0;
    const auto deleteFile = [&] {
        deleted = m_ops.RemoveFile(path);
        // The error is saved inside the action, because starting the Spooler again makes further
        // platform calls that could overwrite it.
        if (!deleted) deleteError = m_ops.LastError();
    };
    // False here means the Spooler did not stop or start, and the status is already set. A refused
    // deletion is handled on the next line.
    if (!SpoolerRestartAround(deleteFile, step::kDeleteMonitorFile)) return false;
    if (!deleted) SetStatus(step::kDeleteMonitorFile, static_cast<std::int32_t>(deleteError));
    return deleted;
}

}  // namespace kestrum
