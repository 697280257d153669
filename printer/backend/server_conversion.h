// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "printer/backend/backend_result.h"
#include "printer/backend/job_input.h"
#include "printer/backend/job_user.h"
#include "printer/printer_config.h"

// The print server's way with a job whose user runs no agent: the
// configured program converts it at once, without a dialog, into the
// user's documents folder, within the printer's time and memory limits.
// Runs as the user.
BackendResult ConvertWithoutDialog(const JobUser& user, const PrinterConfig& config,
                                   JobInput& input, const std::string& title);
