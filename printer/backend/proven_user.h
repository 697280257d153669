// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// CUPS hands the backend the user name the job was created under. That name
// is the account that printed only when the destination the job was sent to
// (the class CUPS names in CLASS, else the queue in PRINTER) makes the
// scheduler authenticate whoever creates a job there; otherwise any local
// user may claim any name. Nothing when it does; otherwise why the name
// proves nothing. Asks the scheduler CUPS names in CUPS_SERVER.
std::optional<std::string> WhyTheJobsUserIsUnproven();
