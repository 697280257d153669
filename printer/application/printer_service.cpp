// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/application/printer_service.h"

#include <pappl/pappl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "printer/application/client_gate.h"
#include "printer/application/job_handover.h"
#include "printer/application/pdf_driver.h"
#include "printer/application/user_proof.h"

namespace {

constexpr const char* kPrinterName = "Scrivanto";
// Not a device: every job ends in its user's folders, written by the
// delivery program.
constexpr const char* kDeviceUri = "file:///dev/null";
constexpr const char* kDeviceId = "MFG:Tavrol;MDL:Scrivanto;CMD:PDF,POSTSCRIPT;";

pappl_pr_driver_t g_drivers[] = {{kPdfDriverName, "Scrivanto PDF printer", nullptr, nullptr}};

bool SaveState(pappl_system_t* system, void* path) {
    return papplSystemSaveState(system, static_cast<const std::string*>(path)->c_str());
}

std::optional<std::string> OwnerOf(pappl_system_t* system, int jobId) {
    pappl_printer_t* printer =
        papplSystemFindPrinter(system, nullptr, papplSystemGetDefaultPrinterID(system), nullptr);
    pappl_job_t* job =
        printer != nullptr && jobId > 0 ? papplPrinterFindJob(printer, jobId) : nullptr;
    const char* owner = job != nullptr ? papplJobGetUsername(job) : nullptr;
    if (owner == nullptr) return std::nullopt;
    return std::string(owner);
}

pappl_printer_t* CreatePrinter(pappl_system_t* system) {
    pappl_printer_t* printer =
        papplPrinterCreate(system, 0, kPrinterName, kPdfDriverName, kDeviceId, kDeviceUri);
    if (printer == nullptr) return nullptr;
    papplSystemSetDefaultPrinterID(system, papplPrinterGetID(printer));
    // Jobs wait their turn however many there are; each one's conversion
    // has the limits of the printer settings.
    papplPrinterSetMaxActiveJobs(printer, 0);
    // IPP clients expect to be told the printer's supplies: it has none
    // that run out.
    pappl_supply_t none{PAPPL_SUPPLY_COLOR_NO_COLOR, "None", false, 100, PAPPL_SUPPLY_TYPE_OTHER};
    papplPrinterSetSupplies(printer, 1, &none);
    return printer;
}

}  // namespace

int RunPrinterService(const ServiceSettings& settings) {
    const std::string spool = settings.stateFolder + "/spool";
    const std::string stateFile = settings.stateFolder + "/printer-app.state";
    // Only root reaches PAPPL; every client comes through the gate.
    const std::string papplSocket = settings.stateFolder + "/pappl.sock";
    ::mkdir(settings.stateFolder.c_str(), 0700);
    ::mkdir(spool.c_str(), 0700);
    JobDelivery delivery{settings.deliveryProgram};
    // Without the network there is nobody to announce the printer to, and
    // nothing to encrypt.
    const auto options = settings.listenOnNetwork ? PAPPL_SOPTIONS_NONE : PAPPL_SOPTIONS_NO_TLS;
    pappl_system_t* system =
        papplSystemCreate(options, kPrinterName, settings.port, "_print,_universal", spool.c_str(),
                          "-", PAPPL_LOGLEVEL_INFO, nullptr, false);
    if (system == nullptr) {
        std::fputs("scrivanto-printer-app: cannot create the printer system.\n", stderr);
        return 1;
    }
    // Named by the loopback name, the printer is announced (if at all) on
    // this computer alone, and its URIs name an address its clients reach.
    if (!settings.listenOnNetwork) papplSystemSetHostName(system, "localhost");
    const auto scheduler = SchedulerAccount(settings.cupsFilesConf);
    ClientGate gate(RequestGuard{scheduler.value_or(static_cast<uid_t>(-1)),
                                 [system](int jobId) { return OwnerOf(system, jobId); }},
                    papplSocket);
    ::unlink(papplSocket.c_str());
    if (!papplSystemAddListeners(system, papplSocket.c_str()) ||
        !gate.Listen(settings.socket, settings.port, settings.listenOnNetwork)) {
        std::fprintf(stderr, "scrivanto-printer-app: cannot listen on port %d and at %s: %s.\n",
                     settings.port, settings.socket.c_str(), std::strerror(errno));
        papplSystemDelete(system);
        return 1;
    }
    papplSystemSetPrinterDrivers(system, 1, g_drivers, nullptr, nullptr, DescribePdfDriver,
                                 &delivery);
    papplSystemAddMIMEFilter(system, "application/postscript", "application/pdf", DeliverPostScript,
                             &delivery);
    pappl_printer_t* printer =
        papplSystemLoadState(system, stateFile.c_str())
            ? papplSystemFindPrinter(system, nullptr, papplSystemGetDefaultPrinterID(system),
                                     nullptr)
            : CreatePrinter(system);
    if (printer == nullptr) {
        std::fputs("scrivanto-printer-app: cannot create the printer.\n", stderr);
        papplSystemDelete(system);
        return 1;
    }
    papplSystemSetSaveCallback(system, SaveState, const_cast<std::string*>(&stateFile));
    gate.Start();
    papplSystemRun(system);
    papplSystemDelete(system);
    return 0;
}
