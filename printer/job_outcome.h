// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// How the agent's run of one CUPS job ended, kept in the user's state
// folder until the scheduler runs the released job through the backend
// again, which tells CUPS.
struct JobOutcome {
    // The program's exit code; nothing when the run was cut off (the agent
    // ended before the program did).
    std::optional<int> exitCode;
};

// Where the outcome of the job `jobId` is kept.
std::string OutcomePath(const std::string& stateFolder, const std::string& jobId);

// Written whole or not at all; false when it could not be written.
bool RecordOutcome(const std::string& path, const JobOutcome& outcome);

// Nothing when there is no record there, or not one that this code wrote.
std::optional<JobOutcome> ReadOutcome(const std::string& path);
