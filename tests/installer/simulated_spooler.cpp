// SPDX-License-Identifier: AGPL-3.0-or-later
#include "simulated_spooler.h"
#include "platform/folder_paths.h"

#include <algorithm>

namespace kestrum::testing {

namespace {

// Windows error codes the simulation answers with.
constexpr PlatformError kFileNotFound = 2;
constexpr PlatformError kInvalidFunction = 1;
constexpr PlatformError kInvalidParameter = 87;
constexpr PlatformError kModNotFound = 126;
constexpr PlatformError kUnknownPort = 1796;
constexpr PlatformError kUnknownPrinterDriver = 1797;
constexpr PlatformError kInvalidPrinterName = 1801;
constexpr PlatformError kPrinterAlreadyExists = 1802;
constexpr PlatformError kUnknownPrintMonitor = 3000;
constexpr PlatformError kPrinterDriverInUse = 3001;
constexpr PlatformError kMonitorAlreadyInstalled = 3006;
constexpr PlatformError kInsufficientBuffer = 122;
constexpr PlatformError kSharingViolation = 32;
constexpr PlatformError kServiceAlreadyRunning = 1056;
constexpr PlatformError kServiceNotActive = 1062;

// A printer name with this prefix opens a port monitor instead of a printer; the monitor's name
// follows the space, which is part of the prefix.
constexpr char kXcvPrefix[] = ",XcvMonitor ";
// Only has to be above zero, so that the size is 0 exactly when there are no printers; two
// printers give 272.
constexpr std::uint32_t kBytesPerListedPrinter = 136;

// Paths relative to the installation folder. The monitor DLL is there twice, once for each system
// environment.
const char* const kSetupFiles[] = {"Scrivanto.exe",
                                   "DriverFiles\\x64\\Tavrolmonnt.dll",
                                   "DriverFiles\\PSCRIPT5.DLL",
                                   "DriverFiles\\PS5UI.DLL",
                                   "DriverFiles\\PSCRIPT.HLP",
                                   "DriverFiles\\ScrivantoPRN.PPD",
                                   "DriverFiles\\PSCRIPT.NTF",
                                   "DriverFiles\\PSCRPTFE.NTF",
                                   "DriverFiles\\Tavrolmonnt.dll"};

// For a path without a backslash, rfind gives npos and the whole path comes back. FileOf does the
// same, since npos + 1 wraps to 0.
std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('\\'));
}
std::string FileOf(const std::string& path) {
    return path.substr(path.rfind('\\') + 1);
}

// An open handle to a printer or, with the prefix above, to a port monitor. It works directly on
// the spooler's tables, so the spooler must outlive it. Its destructor logs the close, which lets
// a test see when a handle is released.
class SimulatedPrinter : public PrinterSession {
public:
    SimulatedPrinter(SimulatedSpooler& spooler, std::string name)
        : m_spooler(spooler), m_name(std::move(name)) {}
    ~SimulatedPrinter() override { m_spooler.calls.push_back("ClosePrinter " + m_name); }

    bool SendXcvData(const std::u16string& command,
                     const std::vector<std::uint8_t>& input) override {
        std::u16string text;
        // Joins two bytes into one UTF-16 unit, low byte first: 0x53 0x00 becomes "S". A single
        // byte left at the end is ignored.
        for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
            text += static_cast<char16_t>(input[i] | (input[i + 1] << 8));
        }
        // Cuts the text at its terminating zero. Without one, find gives npos and the whole text
        // is the name.
        const std::string port = Narrow(text.substr(0, text.find(u'\0')));
        m_spooler.calls.push_back("XcvData " + Narrow(command) + " " + port);
        if (m_spooler.Faulted(Op::SendXcvData, port)) return false;
        // The one command known here is AddPort, and only on a monitor's handle; on a printer's
        // handle it fails with error 1.
        if (command != u"AddPort" || !m_name.starts_with(kXcvPrefix)) {
            return m_spooler.Fail(kInvalidFunction);
        }
        // Stores the monitor's name, the part after the prefix. A port that already exists is
        // simply assigned again, without an error.
        m_spooler.ports[port] = m_name.substr(std::string(kXcvPrefix).size());
        return m_spooler.Succeed();
    }

    bool DeletePrinter() override {
        m_spooler.calls.push_back("DeletePrinter " + m_name);
        if (m_spooler.Faulted(Op::DeletePrinter, m_name)) return false;
        return m_spooler.RemovePrinterNamed(m_name);
    }

private:
    SimulatedSpooler& m_spooler;
    std::string m_name;
};

// An open registry key. Values go straight into the spooler's registry under the key's path, so
// they are visible before the key is closed.
class SimulatedKey : public RegistryKey {
public:
    SimulatedKey(SimulatedSpooler& spooler, std::string path)
        : m_spooler(spooler), m_path(std::move(path)) {}
    ~SimulatedKey() override { m_spooler.calls.push_back("RegCloseKey"); }

    bool SetValue(const std::string& name, RegistryType type,
                  const std::vector<std::uint8_t>& data) override {
        m_spooler.calls.push_back("RegSetValue " + name);
        if (m_spooler.Faulted(Op::SetValue, name)) return false;
        m_spooler.registry[m_path][name] = RegistryValue{type, data};
        return m_spooler.Succeed();
    }

private:
    SimulatedSpooler& m_spooler;
    std::string m_path;
};

// Whatever its name, a service object stands for the one running flag in the spooler, so objects
// opened separately for stopping and starting act on the same state.
class SimulatedService : public Service {
public:
    SimulatedService(SimulatedSpooler& spooler, std::string name)
        : m_spooler(spooler), m_name(std::move(name)) {}
    ~SimulatedService() override { m_spooler.calls.push_back("CloseServiceHandle " + m_name); }

    bool Stop() override {
        m_spooler.calls.push_back("ControlService stop " + m_name);
        // A fault comes before the state check, so a test can choose the error even when the
        // service is already stopped.
        if (m_spooler.Faulted(Op::StopService, m_name)) return false;
        if (!m_spooler.spoolerRunning) return m_spooler.Fail(kServiceNotActive);
        return Change(false);
    }
    bool Start() override {
        m_spooler.calls.push_back("StartService " + m_name);
        if (m_spooler.Faulted(Op::StartService, m_name)) return false;
        if (m_spooler.spoolerRunning) return m_spooler.Fail(kServiceAlreadyRunning);
        return Change(true);
    }
    std::optional<ServiceState> State() override {
        m_spooler.calls.push_back("QueryServiceStatus " + m_name);
        if (m_spooler.Faulted(Op::QueryServiceStatus, m_name)) return std::nullopt;
        // Counts down the polls that still answer pending. With spoolerPendingPolls at 2, the
        // queries after a stop give Pending, Pending, Stopped.
        if (m_spooler.spoolerPendingLeft > 0) {
            --m_spooler.spoolerPendingLeft;
            return ServiceState::Pending;
        }
        return m_spooler.spoolerRunning ? ServiceState::Running : ServiceState::Stopped;
    }

private:
    // The flag changes at once and only State reports the delay. File locks, which depend on the
    // flag, therefore change with the call itself and not with the last pending poll.
    bool Change(bool running) {
        m_spooler.spoolerRunning = running;
        m_spooler.spoolerPendingLeft = m_spooler.spoolerPendingPolls;
        return m_spooler.Succeed();
    }

    SimulatedSpooler& m_spooler;
    std::string m_name;
};

class SimulatedServiceManager : public ServiceManager {
public:
    explicit SimulatedServiceManager(SimulatedSpooler& spooler) : m_spooler(spooler) {}
    ~SimulatedServiceManager() override { m_spooler.calls.push_back("CloseServiceHandle manager"); }

    std::unique_ptr<Service> OpenServiceByName(const std::string& name,
                                               ServiceAccess access) override {
        // The access asked for is only written to the log; it does not limit what the returned
        // service can do. Nor is the name checked: without a fault, each name opens.
        m_spooler.calls.push_back("OpenService " + name +
                                  (access == ServiceAccess::Stop ? " stop" : " start"));
        if (m_spooler.Faulted(Op::OpenServiceByName, name)) return nullptr;
        return std::make_unique<SimulatedService>(m_spooler, name);
    }

private:
    SimulatedSpooler& m_spooler;
};

}  // namespace

// Keeps one byte of each unit, which is exact for the ASCII names used in these tests.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

SimulatedSpooler::SimulatedSpooler()
    : moduleFileName(PathInFolder(kInstallFolder, "Kestrum.dll", kWindowsFolderSeparator)) {}

void SimulatedSpooler::PlaceInstallationFiles() {
    for (const char* file : kSetupFiles)
        files.insert(PathInFolder(kInstallFolder, file, kWindowsFolderSeparator));
}

// Skips the checks of AddLocalPrinter and logs nothing, so a test can start with printers whose
// driver or port the simulation does not know, such as one on LPT1:.
void SimulatedSpooler::AddExistingPrinter(const std::string& name, const std::string& driver,
                                          const std::string& port) {
    printers.push_back(PrinterRecord{name, port, driver, "WinPrint", "RAW", 0});
}

// Lists what exists as labelled names, so a test can compare the whole state in one step. Files
// outside the system and driver folders, such as the setup files, are left out.
std::set<std::string> SimulatedSpooler::Objects() const {
    std::set<std::string> objects;
    for (const auto& [name, file] : monitors) objects.insert("monitor " + name);
    for (const auto& [name, monitor] : ports) objects.insert("port " + name);
    for (const auto& [name, record] : drivers) objects.insert("driver " + name);
    for (const PrinterRecord& printer : printers) objects.insert("printer " + printer.printerName);
    for (const std::string& file : files) {
        if (FolderOf(file) == kSystemFolder) objects.insert("system file " + FileOf(file));
        // Adding a file name and cutting it off again brings driverDirectory into the form
        // FolderOf gives for the files it is compared with. The label does not name the folder, so
        // the same file in both driver folders counts once.
        if (FolderOf(file) ==
                FolderOf(PathInFolder(driverDirectory, "x", kWindowsFolderSeparator)) ||
            FolderOf(file) == kDriverFolderX64) {
            objects.insert("staged " + FileOf(file));
        }
    }
    for (const auto& [path, values] : registry) objects.insert("key " + path);
    return objects;
}

// Decides whether a call is to fail and, if so, sets the error. A fault matches by operation and
// by the end of the target, so an empty target matches each call of that operation. The first
// fault that strikes ends the search, and later ones do not count this call.
bool SimulatedSpooler::Faulted(Op op, const std::string& target) {
    for (Fault& fault : m_faults) {
        if (fault.op != op || !target.ends_with(fault.target)) continue;
        // Lets matching calls through first: with skip 2 and times 1, the third matching call
        // fails and the fourth works again.
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        // Zero means used up. A negative count is never lowered, so such a fault strikes each
        // time.
        if (fault.times == 0) continue;
        if (fault.times > 0) --fault.times;
        Fail(fault.error);
        return true;
    }
    return false;
}

// Returns false so that a caller can set the error and leave in one statement; Succeed is its
// counterpart and clears the error.
bool SimulatedSpooler::Fail(PlatformError error) {
    m_lastError = error;
    return false;
}

bool SimulatedSpooler::Succeed() {
    m_lastError = 0;
    return true;
}

std::optional<std::string> SimulatedSpooler::ModuleFileName(ModuleHandle) {
    calls.push_back("GetModuleFileName");
    if (Faulted(Op::ModuleFileName, "")) return std::nullopt;
    return moduleFileName;
}

std::u16string SimulatedSpooler::WidenAnsi(const std::string& text) const {
    return std::u16string(text.begin(), text.end());
}

void SimulatedSpooler::ShowError(WindowHandle owner, const std::string& text,
                                 const std::string& caption) {
    calls.push_back("MessageBox " + text);
    shownErrors.push_back(ShownError{owner, text, caption});
}

bool SimulatedSpooler::AddPortMonitor(const std::string& name, const std::string& environment,
                                      const std::string& dllName) {
    calls.push_back("AddMonitor " + name + " " + environment + " " + dllName);
    if (Faulted(Op::AddPortMonitor, name)) return false;
    if (environment != SystemEnvironment()) return Fail(kInvalidParameter);
    if (monitors.contains(name)) return Fail(kMonitorAlreadyInstalled);
    // The DLL must already be in the system folder, so an installer has to copy it before it
    // registers the monitor.
    if (!files.contains(PathInFolder(kSystemFolder, dllName, kWindowsFolderSeparator)))
        return Fail(kModNotFound);
    monitors[name] = dllName;
    return Succeed();
}

bool SimulatedSpooler::DeletePortMonitor(const std::string& environment, const std::string& name) {
    calls.push_back("DeleteMonitor " + environment + " " + name);
    if (Faulted(Op::DeletePortMonitor, name)) return false;
    if (monitors.erase(name) == 0) return Fail(kUnknownPrintMonitor);
    // The monitor's key goes with it, the settings of its ports included.
    const std::string monitorKey = "SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\" + name;
    std::erase_if(registry, [&](const auto& key) { return key.first.starts_with(monitorKey); });
    return Succeed();
}

std::unique_ptr<PrinterSession> SimulatedSpooler::OpenPrinterHandle(const std::string& name,
                                                                    PrinterAccess access) {
    calls.push_back("OpenPrinter " + name +
                    (access == PrinterAccess::All ? " all" : " administer server"));
    if (Faulted(Op::OpenPrinterHandle, name)) return nullptr;
    // Looks up ",XcvMonitor ScrivantoPort" as the monitor "ScrivantoPort", and a name without the
    // prefix as a printer. Both comparisons are exact, case included.
    const bool known =
        name.starts_with(kXcvPrefix)
            ? monitors.contains(name.substr(std::string(kXcvPrefix).size()))
            : std::ranges::any_of(printers, [&](const auto& p) { return p.printerName == name; });
    if (!known) {
        Fail(kInvalidPrinterName);
        return nullptr;
    }
    Succeed();
    return std::make_unique<SimulatedPrinter>(*this, name);
}

// Returns nothing, so the caller does not learn that a port in use was kept. The printers on a
// port must be deleted before it.
void SimulatedSpooler::DeletePortByName(WindowHandle, const std::u16string& portName) {
    const std::string name = Narrow(portName);
    calls.push_back("DeletePort " + name);
    const bool inUse =
        std::ranges::any_of(printers, [&](const auto& p) { return p.portName == name; });
    if (!inUse) ports.erase(name);
}

std::optional<std::string> SimulatedSpooler::PrinterDriverDirectory(const std::string& environment,
                                                                    std::size_t bufferChars) {
    calls.push_back("GetPrinterDriverDirectory " + environment + " " + std::to_string(bufferChars));
    if (Faulted(Op::PrinterDriverDirectory, "")) return std::nullopt;
    const std::string directory = environment == "Windows x64" ? kDriverFolderX64 : driverDirectory;
    // The terminating zero needs room too: a directory of 30 characters fits into 31 but not into
    // 30.
    if (directory.size() + 1 > bufferChars) {
        Fail(kInsufficientBuffer);
        return std::nullopt;
    }
    Succeed();
    return directory;
}

bool SimulatedSpooler::AddDriver(const DriverRecord& record) {
    calls.push_back("AddPrinterDriver " + record.name);
    if (Faulted(Op::AddDriver, record.name)) return false;
    if (record.environment != SystemEnvironment()) return Fail(kInvalidParameter);
    // Only the four main files are looked for; the names in the dependent list are not checked.
    for (const std::string* path :
         {&record.driverPath, &record.dataFile, &record.configFile, &record.helpFile}) {
        if (!files.contains(*path)) return Fail(kFileNotFound);
    }
    drivers[record.name] = record;
    return Succeed();
}

// The part both driver deletions share. It neither logs nor looks for faults, because each caller
// has done that under its own name.
bool SimulatedSpooler::RemoveDriver(const std::string& name) {
    if (!drivers.contains(name)) return Fail(kUnknownPrinterDriver);
    if (std::ranges::any_of(printers, [&](const auto& p) { return p.driverName == name; })) {
        return Fail(kPrinterDriverInUse);
    }
    drivers.erase(name);
    return Succeed();
}

bool SimulatedSpooler::DeleteDriverEx(const std::string& environment, const std::string& name,
                                      std::uint32_t deleteFlags, std::uint32_t version) {
    calls.push_back("DeletePrinterDriverEx " + environment + " " + name + " " +
                    std::to_string(deleteFlags) + " " + std::to_string(version));
    if (Faulted(Op::DeleteDriverEx, name)) return false;
    // Comes before the look at the driver, so the refusal is the same whether the driver exists or
    // not. The flags and the version are only logged.
    if (rejectsExtendedDriverDeletion) return Fail(kInvalidParameter);
    return RemoveDriver(name);
}

bool SimulatedSpooler::DeleteDriver(const std::string& environment, const std::string& name) {
    calls.push_back("DeletePrinterDriver " + environment + " " + name);
    if (Faulted(Op::DeleteDriver, name)) return false;
    return RemoveDriver(name);
}

bool SimulatedSpooler::AddLocalPrinter(const PrinterRecord& record) {
    calls.push_back("AddPrinter " + record.printerName);
    if (Faulted(Op::AddLocalPrinter, record.printerName)) return false;
    // Driver and port must exist first, which sets the order of an installation: monitor, port and
    // driver before the printer.
    if (!drivers.contains(record.driverName)) return Fail(kUnknownPrinterDriver);
    if (!ports.contains(record.portName)) return Fail(kUnknownPort);
    if (std::ranges::any_of(printers,
                            [&](const auto& p) { return p.printerName == record.printerName; })) {
        return Fail(kPrinterAlreadyExists);
    }
    printers.push_back(record);
    // No handle is given back to the caller, so the close is logged here.
    calls.push_back("ClosePrinter " + record.printerName);
    return Succeed();
}

// Gives 0 without printers, which tells the caller that there is nothing to list.
std::uint32_t SimulatedSpooler::LocalPrintersSize() {
    calls.push_back("EnumPrinters size");
    return static_cast<std::uint32_t>(printers.size()) * kBytesPerListedPrinter;
}

// The size is logged but does not limit the list; each printer is returned, in the order they were
// added.
std::optional<std::vector<PrinterEntry>> SimulatedSpooler::ListLocalPrinters(std::uint32_t size) {
    calls.push_back("EnumPrinters list " + std::to_string(size));
    if (Faulted(Op::ListLocalPrinters, "")) return std::nullopt;
    std::vector<PrinterEntry> entries;
    for (const PrinterRecord& printer : printers) {
        entries.push_back(PrinterEntry{printer.printerName, printer.driverName});
    }
    Succeed();
    return entries;
}

// Succeeds even if no printer has this name, for instance when it was deleted after the handle was
// opened.
bool SimulatedSpooler::RemovePrinterNamed(const std::string& name) {
    std::erase_if(printers, [&](const auto& p) { return p.printerName == name; });
    return Succeed();
}

std::unique_ptr<RegistryKey> SimulatedSpooler::CreateLocalMachineKey(const std::string& path) {
    calls.push_back("RegCreateKey " + path);
    if (Faulted(Op::CreateKey, path)) return nullptr;
    // Creates the key if it is missing and leaves existing values alone. The key counts as an
    // object from here on, even if no value is ever set.
    registry[path];
    Succeed();
    return std::make_unique<SimulatedKey>(*this, path);
}

std::unique_ptr<ServiceManager> SimulatedSpooler::OpenServiceManager() {
    calls.push_back("OpenSCManager");
    if (Faulted(Op::OpenServiceManager, "")) return nullptr;
    return std::make_unique<SimulatedServiceManager>(*this);
}

std::optional<std::string> SimulatedSpooler::SystemDirectory() {
    calls.push_back("GetSystemDirectory");
    if (Faulted(Op::SystemDirectory, "")) return std::nullopt;
    return kSystemFolder;
}

std::string SimulatedSpooler::SystemEnvironment() const {
    return windows64 ? "Windows x64" : "Windows NT x86";
}

// A file is locked if a test says so, or while the running spooler has a registered monitor whose
// DLL it is. Stopping the spooler or deleting the monitor lifts the second kind, but not the
// first.
bool SimulatedSpooler::Locked(const std::string& path) const {
    if (lockedFiles.contains(path)) return true;
    return spoolerRunning && files.contains(path) && FolderOf(path) == kSystemFolder &&
           std::ranges::any_of(monitors, [&](const auto& m) { return m.second == FileOf(path); });
}

bool SimulatedSpooler::CopyFileOver(const std::string& from, const std::string& to) {
    calls.push_back("CopyFile " + from + " -> " + to);
    if (Faulted(Op::CopyFileOver, from)) return false;
    // The lock on the target is checked before the source, so a locked target gives error 32 even
    // if the source is missing. An existing target that is not locked is no error.
    if (Locked(to)) return Fail(kSharingViolation);
    if (!files.contains(from)) return Fail(kFileNotFound);
    files.insert(to);
    return Succeed();
}

bool SimulatedSpooler::RemoveFile(const std::string& path) {
    calls.push_back("DeleteFile " + path);
    if (Faulted(Op::RemoveFile, path)) return false;
    if (Locked(path)) return Fail(kSharingViolation);
    if (files.erase(path) == 0) return Fail(kFileNotFound);
    return Succeed();
}

// Takes no fault and leaves the last error as it was, so a check between a failure and the reading
// of its error does no harm.
bool SimulatedSpooler::FileExists(const std::string& path) {
    calls.push_back("PathFileExists " + path);
    return files.contains(path);
}

// Only logs the time, so loops that wait for the service finish without delay and a test can still
// check the waits.
void SimulatedSpooler::Sleep(std::uint32_t milliseconds) {
    calls.push_back("Sleep " + std::to_string(milliseconds));
}

}  // namespace kestrum::testing
