// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/act_as_user.h"

#include "platform/job_starter.h"
#include "printer/printer_config.h"

BackendResult DeliverAsUser(const std::string& userName, const UserDelivery& deliver) {
    const auto user = FindLocalUser(userName);
    if (!user)
        return Failure(
            "The job's user has no account on this computer; the job was not delivered.");
    if (auto problem = WhyNotARegularUser(*user, ReadLoginDefs())) {
        return Failure("The job's user " + *problem +
                       "; Scrivanto makes PDFs for regular users only, so the job was "
                       "not delivered.");
    }
    if (auto problem = BecomeUser(*user))
        return Failure("Cannot act as the job's user: " + *problem + ".");
    // The change of identity dropped the tie to the guarding parent; should
    // it be gone, the job is cut short.
    if (!EndWithStarter()) return CutShort();
    // The starter's environment names the settings; the user's replaces it.
    const std::string configPath = PrinterConfigPath();
    UseEnvironmentOf(*user);
    return deliver(*user, configPath);
}
