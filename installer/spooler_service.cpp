// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer_installer.h"

namespace kestrum {

namespace {

constexpr char kSpoolerService[] = "Spooler";
constexpr std::uint32_t kSpoolerSettleMilliseconds = 500;

// Runs the request on the service when the manager and the service open;
// nothing is reported either way.
void WithService(SpoolerOps& ops, const std::string& serviceName, ServiceAccess access,
                 const std::function<void(Service&)>& request) {
    const std::unique_ptr<ServiceManager> manager = ops.OpenServiceManager();
    if (!manager) return;
    if (const std::unique_ptr<Service> service = manager->OpenServiceByName(serviceName, access)) {
        request(*service);
    }
}

}  // namespace

void CPrinterInstaller::StopServiceByName(const std::string& serviceName) {
    WithService(m_ops, serviceName, ServiceAccess::Stop, [](Service& service) { service.Stop(); });
}

void CPrinterInstaller::StartServiceByName(const std::string& serviceName) {
    WithService(m_ops, serviceName, ServiceAccess::Start,
                [](Service& service) { service.Start(); });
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
