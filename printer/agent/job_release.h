// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

// What the scheduler said to releasing a held job.
struct Release {
    enum class Answer {
        Done,      // released
        Gone,      // the job has ended without it, or the scheduler has no such job
        TryAgain,  // not held yet, or the scheduler could not be reached or was busy
        Refused,   // `reason` says why
    };
    Answer answer;
    std::string reason;
};

// Asks the scheduler (CUPS_SERVER, or the system's) to release the held
// job `jobId` as its owner, the user running the agent. The scheduler then
// runs it through the backend again, which ends it with its outcome.
Release ReleaseHeldJob(const std::string& jobId);

// Whether the scheduler says that the job `jobId` has ended (cancelled,
// say) or that it has no such job. When it cannot be asked, the job counts
// as alive: offering a job too many beats losing one.
bool JobHasEnded(const std::string& jobId);
