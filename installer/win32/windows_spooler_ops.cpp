// SPDX-License-Identifier: AGPL-3.0-or-later
#include "windows_spooler_ops.h"

#include <shlwapi.h>
#include <windows.h>
#include <winspool.h>

#include "driver_info.h"
#include "platform/wide_text.h"
#include "platform/win32/module_path.h"
#include "platform/win32/short_path.h"
#include "platform/win32/unique_handles.h"
#include "setup_log.h"

namespace kestrum::win32 {

namespace {

// Carries out the installer's operations through the Win32 calls for the spooler, registry,
// services and files. Calls that open something return a small object that owns the handle and
// keeps a reference to the WindowsSpoolerOps that made it, so that object must outlive it. Results
// that can fail with a code pass through Check or CheckStatus, which store the code for
// LastError(). Where Windows takes a pointer to writable text, the method passes a local copy of
// its const argument.
constexpr DWORD kPathBuffer = MAX_PATH + 1;
// Room left below MAX_PATH for "DriverFiles\x64\" and the longest file name.
constexpr std::size_t kLongestModulePath = MAX_PATH - 64;
constexpr DWORD kXcvOutputBytes = 260;

// A stale or destroyed owner would make the message box fail silently, so
// the box then has no owner.
HWND UsableOwner(WindowHandle owner) {
    const HWND window = static_cast<HWND>(owner);
    return window != nullptr && IsWindow(window) ? window : nullptr;
}

class WindowsPrinter : public PrinterSession {
public:
    // Takes over the handle; the reference to the operations is there so that failures on this
    // handle reach the same LastError().
    WindowsPrinter(WindowsSpoolerOps& ops, UniquePrinter handle)
        : m_ops(ops), m_handle(std::move(handle)) {}

    bool SendXcvData(const std::u16string& command,
                     const std::vector<std::uint8_t>& input) override {
        // XcvDataW takes a non-const input pointer, so it gets a copy instead of the caller's
        // bytes.
        std::vector<BYTE> data(input.begin(), input.end());
        BYTE output[kXcvOutputBytes] = {};
        DWORD needed = 0;
        DWORD status = 0;
        return m_ops.Check(XcvDataW(m_handle.Get(), WideFromU16(command).c_str(), data.data(),
                                    static_cast<DWORD>(data.size()), output, sizeof output, &needed,
                                    &status));
    }

    // The leading :: picks the Win32 function; without it the name would mean this method. The
    // handle stays open afterwards, until the session is destroyed.
    bool DeletePrinter() override { return m_ops.Check(::DeletePrinter(m_handle.Get())); }

private:
    WindowsSpoolerOps& m_ops;
    UniquePrinter m_handle;
};

class WindowsKey : public RegistryKey {
public:
    WindowsKey(WindowsSpoolerOps& ops, UniqueKey key) : m_ops(ops), m_key(std::move(key)) {}

    bool SetValue(const std::string& name, RegistryType type,
                  const std::vector<std::uint8_t>& data) override {
        // Registry functions return their error code instead of leaving it for GetLastError(),
        // hence CheckStatus. The RegistryType values equal REG_SZ (1) and REG_DWORD (4), so the
        // cast is enough. The size is passed as given, so string data has to include its
        // terminating zero.
        return m_ops.CheckStatus(RegSetValueExA(m_key.Get(), name.c_str(), 0,
                                                static_cast<DWORD>(type), data.data(),
                                                static_cast<DWORD>(data.size())));
    }

private:
    WindowsSpoolerOps& m_ops;
    UniqueKey m_key;
};

class WindowsService : public Service {
public:
    WindowsService(WindowsSpoolerOps& ops, UniqueService service)
        : m_ops(ops), m_service(std::move(service)) {}

    bool Stop() override {
        SERVICE_STATUS status{};
        // Returns once the service has taken the request, possibly before it has stopped; the
        // status filled in here is dropped, and callers follow the progress through State().
        return m_ops.Check(ControlService(m_service.Get(), SERVICE_CONTROL_STOP, &status));
    }
    bool Start() override { return m_ops.Check(StartServiceA(m_service.Get(), 0, nullptr)); }
    std::optional<ServiceState> State() override {
        SERVICE_STATUS status{};
        if (!m_ops.Check(QueryServiceStatus(m_service.Get(), &status))) return std::nullopt;
        switch (status.dwCurrentState) {
            case SERVICE_STOPPED:
                return ServiceState::Stopped;
            case SERVICE_RUNNING:
                return ServiceState::Running;
            default:
                // Covers the paused states as well as the starting and stopping ones, so a caller
                // waiting for Stopped or Running just keeps polling.
                return ServiceState::Pending;
        }
    }

private:
    WindowsSpoolerOps& m_ops;
    UniqueService m_service;
};

class WindowsServiceManager : public ServiceManager {
public:
    WindowsServiceManager(WindowsSpoolerOps& ops, UniqueService manager)
        : m_ops(ops), m_manager(std::move(manager)) {}

    std::unique_ptr<Service> OpenServiceByName(const std::string& name,
                                               ServiceAccess access) override {
        // The query right is added for both kinds of access because State() needs it. A service
        // opened for Stop cannot be started through the same handle, and the reverse.
        const DWORD rights =
            SERVICE_QUERY_STATUS | (access == ServiceAccess::Stop ? SERVICE_STOP : SERVICE_START);
        UniqueService service(OpenServiceA(m_manager.Get(), name.c_str(), rights));
        if (!m_ops.Check(static_cast<bool>(service))) return nullptr;
        return std::make_unique<WindowsService>(m_ops, std::move(service));
    }

private:
    WindowsSpoolerOps& m_ops;
    UniqueService m_manager;
};

// A 32-bit process on 64-bit Windows.
bool IsWow64() {
    BOOL wow64 = FALSE;
    // A failed query counts as "not WOW64", the answer for a process that matches its system.
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

}  // namespace

// Has to wrap the call directly or follow it at once, since another Win32 call in between could
// replace the thread's error code. A success leaves the earlier code in m_lastError, so that value
// means something only after a failure.
bool WindowsSpoolerOps::Check(bool succeeded) {
    if (!succeeded) m_lastError = GetLastError();
    return succeeded;
}

// The counterpart of Check for functions that return their error code; GetLastError() is not
// consulted.
bool WindowsSpoolerOps::CheckStatus(long status) {
    if (status != ERROR_SUCCESS) m_lastError = static_cast<PlatformError>(status);
    return status == ERROR_SUCCESS;
}

// The installer's calls take the ANSI code page and paths of at most
// MAX_PATH characters. An install folder the code page cannot spell, or one
// that leaves no room for the driver files' names, is reached by its short
// form, which every later call (and the port's "Command") accepts.
std::optional<std::string> WindowsSpoolerOps::ModuleFileName(ModuleHandle module) {
    const std::string path = ModulePath(static_cast<HMODULE>(module));
    if (!Check(!path.empty())) return std::nullopt;
    // The limit is MAX_PATH - 64, so 196 characters with MAX_PATH at 260; an empty result means
    // that no usable spelling was found.
    const std::string ansi = AnsiPathFromUtf8(path, kLongestModulePath);
    if (ansi.empty()) {
        // The conversion reports failure only by its empty result, so a code is set by hand and
        // Check(false) copies it to m_lastError.
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        Check(false);
        return std::nullopt;
    }
    return ansi;
}

bool WindowsSpoolerOps::IsLeadByte(char byte) const {
    return IsDBCSLeadByte(static_cast<BYTE>(byte)) != FALSE;
}

std::u16string WindowsSpoolerOps::WidenAnsi(const std::string& text) const {
    // The first call measures and the second converts. The explicit length keeps a terminating
    // zero out of the result, and empty text gives length 0 and so an empty string.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return U16FromWide(wide);
}

void WindowsSpoolerOps::ShowError(WindowHandle owner, const std::string& text,
                                  const std::string& caption) {
    // True means that the setup named a log, even if the line could not be written; no box may
    // appear then, as a silent setup would wait on it.
    if (WriteToSetupLog(caption, text)) return;
    MessageBoxA(UsableOwner(owner), text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

bool WindowsSpoolerOps::AddPortMonitor(const std::string& name, const std::string& environment,
                                       const std::string& dllName) {
    std::string monitor = name, env = environment, dll = dllName;
    // The initialisers follow the field order of MONITOR_INFO_2A: name, environment, DLL. The 2
    // passed to AddMonitorA has to match this structure.
    MONITOR_INFO_2A info{monitor.data(), env.data(), dll.data()};
    return Check(AddMonitorA(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
}

bool WindowsSpoolerOps::DeletePortMonitor(const std::string& environment, const std::string& name) {
    std::string env = environment, monitor = name;
    SetLastError(ERROR_SUCCESS);  // a failure without a reason stays recognisable
    return Check(DeleteMonitorA(nullptr, env.data(), monitor.data()));
}

std::unique_ptr<PrinterSession> WindowsSpoolerOps::OpenPrinterHandle(const std::string& name,
                                                                     PrinterAccess access) {
    std::string printer = name;
    // Administering the server is a different right from full access to one printer, so the
    // caller's choice decides which is requested; OpenPrinterA fails if it is not granted.
    const ACCESS_MASK rights = access == PrinterAccess::All
                                   ? static_cast<ACCESS_MASK>(PRINTER_ALL_ACCESS)
                                   : static_cast<ACCESS_MASK>(SERVER_ACCESS_ADMINISTER);
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, rights};
    HANDLE handle = nullptr;
    if (!Check(OpenPrinterA(printer.data(), &handle, &defaults))) return nullptr;
    return std::make_unique<WindowsPrinter>(*this, UniquePrinter(handle));
}

void WindowsSpoolerOps::DeletePortByName(WindowHandle owner, const std::u16string& portName) {
    std::wstring port = WideFromU16(portName);
    // The result is not passed to Check, so LastError() still holds the code of an earlier
    // failure.
    DeletePortW(nullptr, UsableOwner(owner), port.data());
}

bool WindowsSpoolerOps::IsWindows64() {
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    // GetNativeSystemInfo describes the real processor even to a 32-bit process. Either test is
    // enough: a 32-bit process under WOW64 proves a 64-bit system whatever architecture is
    // reported.
    return system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 || IsWow64();
}

std::optional<std::string> WindowsSpoolerOps::PrinterDriverDirectory(const std::string& environment,
                                                                     std::size_t bufferChars) {
    // In the ANSI call characters and bytes are the same count, so this size is passed unchanged.
    // A buffer that is too small makes the call fail; there is no second try with the needed size.
    std::vector<char> directory(bufferChars, '\0');
    std::string env = environment;
    DWORD needed = 0;
    // The spool folder is exempt from file-system redirection, so a 32-bit
    // process reaches the x64 driver folder by the path returned.
    if (!Check(GetPrinterDriverDirectoryA(nullptr, env.data(), 1,
                                          reinterpret_cast<BYTE*>(directory.data()),
                                          static_cast<DWORD>(directory.size()), &needed))) {
        return std::nullopt;
    }
    // Reads up to the first zero, which drops the unused rest of the buffer.
    return std::string(directory.data());
}

bool WindowsSpoolerOps::AddDriver(const DriverRecord& record) {
    // Must be a named local that lasts through the call, because the structure points into texts
    // this object owns. Level 6 below has to match DRIVER_INFO_6A.
    DriverInfo6 info(record);
    return Check(AddPrinterDriverA(nullptr, 6, reinterpret_cast<BYTE*>(info.Get())));
}

bool WindowsSpoolerOps::DeleteDriverEx(const std::string& environment, const std::string& name,
                                       std::uint32_t deleteFlags, std::uint32_t version) {
    std::string env = environment, driver = name;
    // Cleared as in DeletePortMonitor: if the call fails without giving a reason, Check stores 0
    // and not a code left by some earlier call.
    SetLastError(ERROR_SUCCESS);
    return Check(DeletePrinterDriverExA(nullptr, env.data(), driver.data(), deleteFlags, version));
}

bool WindowsSpoolerOps::DeleteDriver(const std::string& environment, const std::string& name) {
    std::string env = environment, driver = name;
    // Needed here too, so that a 0 from LastError() can be told from a real reason.
    SetLastError(ERROR_SUCCESS);
    return Check(DeletePrinterDriverA(nullptr, env.data(), driver.data()));
}

bool WindowsSpoolerOps::AddLocalPrinter(const PrinterRecord& record) {
    PrinterInfo2 info(record);
    // The new handle is closed when this local goes out of scope, after Check has read the error
    // code, so closing cannot disturb it.
    UniquePrinter printer(AddPrinterA(nullptr, 2, reinterpret_cast<BYTE*>(info.Get())));
    return Check(static_cast<bool>(printer));
}

std::uint32_t WindowsSpoolerOps::LocalPrintersSize() {
    DWORD needed = 0;
    DWORD returned = 0;
    // With no buffer the call is expected to fail when there are printers, and only fills in the
    // needed size. It bypasses Check so that this failure does not replace the stored code.
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    return needed;
}

std::optional<std::vector<PrinterEntry>> WindowsSpoolerOps::ListLocalPrinters(std::uint32_t size) {
    // The size comes from an earlier LocalPrintersSize() call; if the listing has grown since, the
    // call fails and the caller gets nothing, with the code in LastError().
    std::vector<BYTE> buffer(size);
    DWORD needed = 0;
    DWORD returned = 0;
    if (!Check(EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), size, &needed,
                             &returned))) {
        return std::nullopt;
    }
    // The buffer holds the array of structures and also the texts they point to, so the names are
    // copied into strings before it is freed.
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
    std::vector<PrinterEntry> entries;
    for (DWORD i = 0; i < returned; ++i) {
        const PRINTER_INFO_2A& printer = printers[i];
        // A null name becomes an empty string, as a std::string cannot be built from a null
        // pointer.
        entries.push_back(PrinterEntry{printer.pPrinterName ? printer.pPrinterName : "",
                                       printer.pDriverName ? printer.pDriverName : ""});
    }
    return entries;
}

std::unique_ptr<RegistryKey> WindowsSpoolerOps::CreateLocalMachineKey(const std::string& path) {
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise, so repeating an installation works on
    // the same key. Being non-volatile, it survives a restart.
    if (!CheckStatus(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                     nullptr))) {
        return nullptr;
    }
    return std::make_unique<WindowsKey>(*this, UniqueKey(key));
}

std::unique_ptr<ServiceManager> WindowsSpoolerOps::OpenServiceManager() {
    // The right to connect is all that opening a service needs; the rights to stop or start are
    // requested for each service in OpenServiceByName.
    UniqueService manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!Check(static_cast<bool>(manager))) return nullptr;
    return std::make_unique<WindowsServiceManager>(*this, std::move(manager));
}

std::optional<std::string> WindowsSpoolerOps::SystemDirectory() {
    char folder[kPathBuffer] = {};
    if (!IsWow64()) {
        const UINT length = GetSystemDirectoryA(folder, kPathBuffer);
        // Zero is the failure value; on success the length leaves out the terminating zero, so it
        // can size the string directly.
        if (!Check(length != 0)) return std::nullopt;
        return std::string(folder, length);
    }
    // A 32-bit process sees SysWOW64 under the name system32; the 64-bit
    // spooler loads monitors from the real one, which it reaches as Sysnative.
    const UINT length = GetSystemWindowsDirectoryA(folder, kPathBuffer);
    if (!Check(length != 0)) return std::nullopt;
    // With Windows in C:\Windows this gives C:\Windows\Sysnative. That name exists only for 32-bit
    // processes, so the path must not be stored for others to use.
    return std::string(folder, length) + "\\Sysnative";
}

bool WindowsSpoolerOps::CopyFileOver(const std::string& from, const std::string& to) {
    return Check(CopyFileA(from.c_str(), to.c_str(), FALSE));
}

bool WindowsSpoolerOps::RemoveFile(const std::string& path) {
    return Check(DeleteFileA(path.c_str()));
}

bool WindowsSpoolerOps::FileExists(const std::string& path) {
    // Also true for a folder of that name. The answer does not go through Check, so a missing file
    // leaves LastError() unchanged.
    return PathFileExistsA(path.c_str()) == TRUE;
}

// The :: in the body reaches the Win32 function; without it the method would call itself without
// end.
void WindowsSpoolerOps::Sleep(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

}  // namespace kestrum::win32
