// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "printer/job_outcome.h"

// How a job ended for CUPS: one line for its error channel (with the
// prefix that says how to show it) and the backend's exit status.
struct BackendResult {
    std::string line;
    int status;
};

// What the conversion program's exit code means for the job.
BackendResult ResultOfProgram(int exitCode);
BackendResult Failure(const std::string& reason);
BackendResult EmptyJob();
BackendResult CutShort();
// The job is kept in the user's spool: the user's agent offers it now, or
// none runs yet.
BackendResult WaitsForAnswer(const std::string& user);
BackendResult WaitsForAgent(const std::string& user);
// How the agent's run of the job ended.
BackendResult ResultOfRun(const JobOutcome& outcome);
