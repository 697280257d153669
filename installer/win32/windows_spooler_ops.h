// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "spooler_ops.h"

namespace kestrum::win32 {

// The installer's operations as the Windows print spooler, registry and
// service manager of the local machine provide them.
class WindowsSpoolerOps : public SpoolerOps {
public:
    // Read this right after the failed operation: a later failure replaces the code, while a
    // success does not reset it to 0.
    PlatformError LastError() const override { return m_lastError; }
    std::optional<std::string> ModuleFileName(ModuleHandle module) override;
    bool IsLeadByte(char byte) const override;
    std::u16string WidenAnsi(const std::string& text) const override;
    // Shows a box only when the setup named no log; otherwise the message goes to that log and the
    // owner is not used.
    void ShowError(WindowHandle owner, const std::string& text,
                   const std::string& caption) override;
    bool AddPortMonitor(const std::string& name, const std::string& environment,
                        const std::string& dllName) override;
    bool DeletePortMonitor(const std::string& environment, const std::string& name) override;
    // The session returned refers back to this object, as do the registry key and the service
    // manager, so they must be destroyed first.
    std::unique_ptr<PrinterSession> OpenPrinterHandle(const std::string& name,
                                                      PrinterAccess access) override;
    void DeletePortByName(WindowHandle owner, const std::u16string& portName) override;
    bool IsWindows64() override;
    std::optional<std::string> PrinterDriverDirectory(const std::string& environment,
                                                      std::size_t bufferChars) override;
    bool AddDriver(const DriverRecord& record) override;
    bool DeleteDriverEx(const std::string& environment, const std::string& name,
                        std::uint32_t deleteFlags, std::uint32_t version) override;
    bool DeleteDriver(const std::string& environment, const std::string& name) override;
    bool AddLocalPrinter(const PrinterRecord& record) override;
    // Call this before ListLocalPrinters and pass its result on as the size.
    std::uint32_t LocalPrintersSize() override;
    std::optional<std::vector<PrinterEntry>> ListLocalPrinters(std::uint32_t size) override;
    std::unique_ptr<RegistryKey> CreateLocalMachineKey(const std::string& path) override;
    std::unique_ptr<ServiceManager> OpenServiceManager() override;
    std::optional<std::string> SystemDirectory() override;
    bool CopyFileOver(const std::string& from, const std::string& to) override;
    bool RemoveFile(const std::string& path) override;
    bool FileExists(const std::string& path) override;
    void Sleep(std::uint32_t milliseconds) override;

    // Keeps the error code of a call that failed; returns whether it succeeded.
    bool Check(bool succeeded);
    // For calls that return their error code, as the registry functions do. Both checks are public
    // because the handle classes in the source file report their failures through them.
    bool CheckStatus(long status);

private:
    // One code shared by all handles opened through this object, so a failure on a service can
    // replace one from a printer. Nothing here locks it, so use from several threads would need
    // outside ordering.
    PlatformError m_lastError = 0;
};

}  // namespace kestrum::win32
