// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Everything the installer does to the print spooler, the registry, the service
// manager and the system folder goes through SpoolerOps, so the same sequences
// run against Windows and against a simulated spooler in tests.

namespace kestrum {

// An owner window or module handle as the platform gives it; never dereferenced here.
using WindowHandle = void*;
using ModuleHandle = void*;

// A platform error code (GetLastError() on Windows), 0 when none was given.
using PlatformError = std::uint32_t;

// The DRIVER_INFO_6 values the installer chooses. Fields that are always null or
// zero (monitor name, previous names, OEM URL, driver date) are fixed by the platform layer.
struct DriverRecord {
    std::uint32_t version = 0;
    std::string name;
    std::string environment;
    std::string driverPath;
    std::string dataFile;
    std::string configFile;
    std::string helpFile;
    std::vector<char> dependentFiles;  // names, each followed by a zero, then one more zero
    std::string defaultDataType;       // passed as a string, never as null
    std::uint64_t driverVersion = 0;
    std::string manufacturer;
    std::string hardwareId;
    std::string provider;
};

// The PRINTER_INFO_2 values the installer chooses; every other field is zero or null.
struct PrinterRecord {
    std::string printerName;
    std::string portName;
    std::string driverName;
    std::string printProcessor;
    std::string dataType;
    std::uint32_t attributes = 0;
};

// One entry of the local printer listing.
struct PrinterEntry {
    std::string printerName;
    std::string driverName;
};

enum class PrinterAccess { AdministerServer, All };
enum class ServiceAccess { Stop, Start };
enum class ServiceState { Stopped, Pending, Running };
enum class RegistryType : std::uint32_t { String = 1, Dword = 4 };

// An open printer or monitor configuration handle; closed (ClosePrinter) on destruction.
class PrinterSession {
public:
    virtual ~PrinterSession() = default;
    // Sends a configuration command; the output and the monitor's status word are not read.
    virtual bool SendXcvData(const std::u16string& command,
                             const std::vector<std::uint8_t>& input) = 0;
    virtual bool DeletePrinter() = 0;
};

// An open registry key; closed on destruction.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    virtual bool SetValue(const std::string& name, RegistryType type,
                          const std::vector<std::uint8_t>& data) = 0;
};

// An open service; its handle is closed on destruction. Failures leave their
// code in SpoolerOps::LastError().
class Service {
public:
    virtual ~Service() = default;
    virtual bool Stop() = 0;
    virtual bool Start() = 0;
    virtual std::optional<ServiceState> State() = 0;
};

// The service manager; its handle is closed on destruction.
class ServiceManager {
public:
    virtual ~ServiceManager() = default;
    virtual std::unique_ptr<Service> OpenServiceByName(const std::string& name,
                                                       ServiceAccess access) = 0;
};

class SpoolerOps {
public:
    virtual ~SpoolerOps() = default;

    // The platform's error code of the last operation that failed.
    virtual PlatformError LastError() const = 0;

    virtual std::optional<std::string> ModuleFileName(ModuleHandle module) = 0;
    virtual bool IsLeadByte(char byte) const = 0;  // of the ANSI code page
    virtual std::u16string WidenAnsi(const std::string& text) const = 0;
    virtual void ShowError(WindowHandle owner, const std::string& text,
                           const std::string& caption) = 0;

    virtual bool AddPortMonitor(const std::string& name, const std::string& environment,
                                const std::string& dllName) = 0;
    virtual bool DeletePortMonitor(const std::string& environment, const std::string& name) = 0;
    virtual std::unique_ptr<PrinterSession> OpenPrinterHandle(const std::string& name,
                                                              PrinterAccess access) = 0;
    virtual void DeletePortByName(WindowHandle owner, const std::u16string& portName) = 0;

    // Whether the system is 64-bit Windows, whatever this process is built for.
    virtual bool IsWindows64() = 0;

    virtual std::optional<std::string> PrinterDriverDirectory(const std::string& environment,
                                                              std::size_t bufferChars) = 0;
    virtual bool AddDriver(const DriverRecord& record) = 0;
    virtual bool DeleteDriverEx(const std::string& environment, const std::string& name,
                                std::uint32_t deleteFlags, std::uint32_t version) = 0;
    virtual bool DeleteDriver(const std::string& environment, const std::string& name) = 0;

    virtual bool AddLocalPrinter(const PrinterRecord& record) = 0;  // closes the new handle itself
    // Bytes needed for the level-2 listing of local printers; 0 when there are none.
    virtual std::uint32_t LocalPrintersSize() = 0;
    // The listing into a buffer of the given size, or nothing when the call fails.
    virtual std::optional<std::vector<PrinterEntry>> ListLocalPrinters(std::uint32_t size) = 0;

    virtual std::unique_ptr<RegistryKey> CreateLocalMachineKey(const std::string& path) = 0;

    virtual std::unique_ptr<ServiceManager> OpenServiceManager() = 0;

    // The system folder the spooler loads monitors from, as a path this process
    // reaches without file-system redirection.
    virtual std::optional<std::string> SystemDirectory() = 0;
    virtual bool CopyFileOver(const std::string& from, const std::string& to) = 0;  // overwrites
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace kestrum
