// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "printer/backend/backend_result.h"
#include "printer/backend/job_input.h"
#include "printer/backend/job_user.h"

// Hands the job to the user's running agent, or, when none runs, keeps it
// in the user's spool or converts it at once (as the system's printer
// settings in `configPath` say). Runs as the user.
BackendResult DeliverJob(const JobUser& user, const std::string& title, const std::string& jobId,
                         JobInput& input, const std::string& configPath);
