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

// What the scheduler says of a job the agent keeps.
struct JobStanding {
    enum class State {
        Wanted,   // held or on its way: its user still wants it
        Ended,    // cancelled or ended, or the scheduler has no such job
        Unknown,  // the scheduler did not answer; `reason` says why
    };
    State state;
    std::string reason;
};

// Asks the scheduler about the job `jobId`. A job it cannot tell about is
// neither offered nor dropped: it may have been cancelled meanwhile, and
// its dialog must not open then.
JobStanding AskAboutJob(const std::string& jobId);
