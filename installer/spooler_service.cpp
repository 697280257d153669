// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform_errors.h"
#include "printer_installer.h"

namespace kestrum {

namespace {

// Stops and starts a service by name and, around a caller's action, takes the print spooler down
// and brings it back. SpoolerRestartAround runs stop, action and start in that order, and both
// state changes go through ChangeServiceState, which asks for the change and then waits until it
// has happened. An empty result means success, a value is the platform's error code, which
// SetStatus receives with the caller's step code.
constexpr char kSpoolerService[] = "Spooler";
// The service manager's own limit for a service to answer a control request.
constexpr std::uint32_t kServiceWaitMilliseconds = 30000;
// At 100 ms a poll, a wait of 30000 ms is at most 300 sleeps and 301 state queries; the time spent
// in the queries themselves is not counted.
constexpr std::uint32_t kServicePollMilliseconds = 100;

// Where there is no such service (Wine runs monitors in the printing
// process), there is nothing to stop or start.
bool ServiceAbsent(PlatformError error) {
    return error == platform_error::kServiceDoesNotExist;
}

}  // namespace

std::optional<PlatformError> CPrinterInstaller::ChangeServiceState(const std::string& serviceName,
                                                                   ServiceAccess access) {
    const std::unique_ptr<ServiceManager> manager = m_ops.OpenServiceManager();
    if (!manager) return m_ops.LastError();
    const std::unique_ptr<Service> service = manager->OpenServiceByName(serviceName, access);
    if (!service) {
        // A missing service counts as success, so SpoolerRestartAround still runs its action
        // there.
        if (ServiceAbsent(m_ops.LastError())) return std::nullopt;
        return m_ops.LastError();
    }
    const bool stopping = access == ServiceAccess::Stop;
    const ServiceState wanted = stopping ? ServiceState::Stopped : ServiceState::Running;
    const PlatformError alreadyThere =
        stopping ? platform_error::kServiceNotActive : platform_error::kServiceAlreadyRunning;
    // A service already in the wanted state refuses the request with its own code; that is no
    // failure, and the loop below confirms the state.
    if (!(stopping ? service->Stop() : service->Start()) && m_ops.LastError() != alreadyThere) {
        return m_ops.LastError();
    }
    // An accepted request only begins the change, so the state is polled until it matches. The
    // state is checked before the time limit, so a service that gets there during the last sleep
    // still succeeds.
    for (std::uint32_t waited = 0;; waited += kServicePollMilliseconds) {
        const std::optional<ServiceState> state = service->State();
        if (!state) return m_ops.LastError();
        if (*state == wanted) return std::nullopt;
        if (waited >= kServiceWaitMilliseconds) return platform_error::kServiceRequestTimeout;
        m_ops.Sleep(kServicePollMilliseconds);
    }
}

std::optional<PlatformError> CPrinterInstaller::StopServiceByName(const std::string& serviceName) {
    return ChangeServiceState(serviceName, ServiceAccess::Stop);
}

std::optional<PlatformError> CPrinterInstaller::StartServiceByName(const std::string& serviceName) {
    return ChangeServiceState(serviceName, ServiceAccess::Start);
}

bool CPrinterInstaller::SpoolerRestartAround(const std::function<void()>& action,
                                             std::int32_t failureCode) {
    if (const std::optional<PlatformError> refused = StopServiceByName(kSpoolerService)) {
        SetStatus(failureCode, static_cast<std::int32_t>(*refused));
        // A stop request may have gone through; the spooler must not stay down.
        StartServiceByName(kSpoolerService);
        return false;
    }
    // The action returns nothing, so it has to record its own failures; the spooler is started
    // again whatever it recorded.
    action();
    if (const std::optional<PlatformError> refused = StartServiceByName(kSpoolerService)) {
        SetStatus(failureCode, static_cast<std::int32_t>(*refused));
        return false;
    }
    return true;
}

}  // namespace kestrum
