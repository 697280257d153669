// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "printer/backend/backend_result.h"
#include "printer/backend/job_input.h"

// The print server's way with a job whose user runs no agent: `program`
// converts it at once, without a dialog, into the user's documents folder.
// Runs as the user.
BackendResult ConvertWithoutDialog(const std::string& program, JobInput& input,
                                   const std::string& title);
