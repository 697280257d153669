// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "spooler_ops.h"

namespace kestrum::testing {

// The operations a test can make fail.
enum class Op {
    ModuleFileName,
    AddPortMonitor,
    DeletePortMonitor,
    OpenPrinterHandle,
    SendXcvData,
    DeletePrinter,
    PrinterDriverDirectory,
    AddDriver,
    DeleteDriverEx,
    DeleteDriver,
    AddLocalPrinter,
    ListLocalPrinters,
    CreateKey,
    SetValue,
    OpenServiceManager,
    OpenServiceByName,
    StopService,
    StartService,
    QueryServiceStatus,
    SystemDirectory,
    CopyFileOver,
    RemoveFile,
};

// Makes the calls of `op` whose target ends with `target` fail with `error`,
// after letting the first `skip` of them pass; `times` of them, or all (-1).
struct Fault {
    Op op;
    const char* target;
    PlatformError error;
    int skip = 0;
    int times = -1;
};

struct ShownError {
    WindowHandle owner;
    std::string text;
    std::string caption;
};

struct RegistryValue {
    RegistryType type;
    std::vector<std::uint8_t> data;
};

// An in-memory spooler, registry, service manager and file system that behaves
// like the Windows one in the ways the installer depends on, records every call
// in order and fails the calls the test asks it to.
class SimulatedSpooler : public SpoolerOps {
public:
    static constexpr char kInstallFolder[] = "C:\\Program Files\\Scrivanto\\";
    static constexpr char kSystemFolder[] = "C:\\WINDOWS\\system32";
    static constexpr char kDriverFolder[] = "C:\\WINDOWS\\system32\\spool\\DRIVERS\\W32X86";
    static constexpr char kDriverFolderX64[] = "C:\\WINDOWS\\system32\\spool\\DRIVERS\\x64";

    SimulatedSpooler();

    // The files the setup program places beside the library.
    void PlaceInstallationFiles();
    void AddFault(Fault fault) { m_faults.push_back(std::move(fault)); }
    void AddExistingPrinter(const std::string& name, const std::string& driver,
                            const std::string& port);

    // What is present, one line per object: "monitor ScrivantoPort", "port ...",
    // "driver ...", "printer ...", "system file ...", "staged ...", "key ...".
    std::set<std::string> Objects() const;

    std::vector<std::string> calls;
    std::vector<ShownError> shownErrors;
    std::string moduleFileName;
    std::string driverDirectory = kDriverFolder;
    bool rejectsExtendedDriverDeletion = false;  // as Wine's spooler does
    bool spoolerRunning = true;
    bool windows64 = false;
    // How many state queries see the Spooler still stopping or starting.
    int spoolerPendingPolls = 2;
    int spoolerPendingLeft = 0;
    std::set<std::string> files;
    std::set<std::string> lockedFiles;            // held open by some other program
    std::map<std::string, std::string> monitors;  // name -> monitor file
    std::map<std::string, std::string> ports;     // name -> monitor
    std::map<std::string, DriverRecord> drivers;
    std::vector<PrinterRecord> printers;  // in listing order
    std::map<std::string, std::map<std::string, RegistryValue>> registry;

    PlatformError LastError() const override { return m_lastError; }
    std::optional<std::string> ModuleFileName(ModuleHandle module) override;
    bool IsLeadByte(char) const override { return false; }
    std::u16string WidenAnsi(const std::string& text) const override;
    void ShowError(WindowHandle owner, const std::string& text,
                   const std::string& caption) override;
    bool AddPortMonitor(const std::string& name, const std::string& environment,
                        const std::string& dllName) override;
    bool DeletePortMonitor(const std::string& environment, const std::string& name) override;
    std::unique_ptr<PrinterSession> OpenPrinterHandle(const std::string& name,
                                                      PrinterAccess access) override;
    void DeletePortByName(WindowHandle owner, const std::u16string& portName) override;
    bool IsWindows64() override { return windows64; }
    std::optional<std::string> PrinterDriverDirectory(const std::string& environment,
                                                      std::size_t bufferChars) override;
    bool AddDriver(const DriverRecord& record) override;
    bool DeleteDriverEx(const std::string& environment, const std::string& name,
                        std::uint32_t deleteFlags, std::uint32_t version) override;
    bool DeleteDriver(const std::string& environment, const std::string& name) override;
    bool AddLocalPrinter(const PrinterRecord& record) override;
    std::uint32_t LocalPrintersSize() override;
    std::optional<std::vector<PrinterEntry>> ListLocalPrinters(std::uint32_t size) override;
    std::unique_ptr<RegistryKey> CreateLocalMachineKey(const std::string& path) override;
    std::unique_ptr<ServiceManager> OpenServiceManager() override;
    std::optional<std::string> SystemDirectory() override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    void Sleep(std::uint32_t milliseconds) override;

    // Used by the handles the simulation gives out.
    bool Faulted(Op op, const std::string& target);
    bool Fail(PlatformError error);
    bool Succeed();
    bool RemovePrinterNamed(const std::string& name);

    // "Windows x64" or "Windows NT x86", the only one this spooler accepts.
    std::string SystemEnvironment() const;

private:
    bool RemoveDriver(const std::string& name);
    // Another program holds the file open, or the running Spooler holds a
    // registered monitor's file: it can be neither deleted nor overwritten.
    bool Locked(const std::string& path) const;

    std::vector<Fault> m_faults;
    PlatformError m_lastError = 0;
};

// The narrow form of a UTF-16 text that holds only ASCII.
std::string Narrow(const std::u16string& text);

}  // namespace kestrum::testing
