// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer_installer.h"

namespace kestrum {

namespace {

constexpr char kSpoolerService[] = "Spooler";
constexpr std::uint32_t kSpoolerSettleMilliseconds = 500;

}  // namespace

void CPrinterInstaller::StopServiceByName(const std::string& serviceName) {
    std::unique_ptr<ServiceManager> manager = m_ops.OpenServiceManager();
    if (!manager) return;
    if (std::unique_ptr<Service> service =
            manager->OpenServiceByName(serviceName, ServiceAccess::Stop)) {
        service->Stop();
    }
}

void CPrinterInstaller::StartServiceByName(const std::string& serviceName) {
    std::unique_ptr<ServiceManager> manager = m_ops.OpenServiceManager();
    if (!manager) return;
    if (std::unique_ptr<Service> service =
            manager->OpenServiceByName(serviceName, ServiceAccess::Start)) {
        service->Start();
    }
}

void CPrinterInstaller::SpoolerRestartAround(const std::function<void()>& action) {
    // The fixed waits are the only synchronisation with the service: the
    // spooler lets go of the monitor file some time after the stop request.
    StopServiceByName(kSpoolerService);
    m_ops.Sleep(kSpoolerSettleMilliseconds);
    action();
    StartServiceByName(kSpoolerService);
    m_ops.Sleep(kSpoolerSettleMilliseconds);
}

}  // namespace kestrum
