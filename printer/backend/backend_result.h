// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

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
// none runs yet. Said in the past, as the job's message outlives the hold
// (a job cancelled while held keeps it).
BackendResult WaitsForAnswer();
BackendResult WaitsForAgent();
// How the agent's run of the job ended.
BackendResult ResultOfRun(const JobOutcome& outcome);

// Every message of a job is the printer's message while the job runs, and
// `lpstat` shows it to every user, with the job's own (JobPrivateValues
// hides its title and user from others). So messages name no title, user
// or path; such details go to the scheduler's log alone, which only its
// administrators read.
void LogDetail(std::string_view text);

// `text` fit to be (part of) one line the scheduler reads from the backend:
// control characters replaced and cut short at a character boundary, so
// that no job or file name can start a message of its own choosing (the
// scheduler splits overlong lines).
std::string OneCupsLine(std::string_view text);

// Gives CUPS the result's line and returns the exit status that tells it
// how the job ended (see FinalStatus).
int ReportToScheduler(const BackendResult& result, bool throughClass);

// The exit status that tells CUPS how the job ended. A failure belongs to
// its job and ends it: on a plain queue "failed" aborts it (kestrum sets
// the error policy "abort-job"), but CUPS ignores that policy for a class
// and hands the job to its next member, for ever; there only "cancel" ends
// it, with the ERROR line still saying why.
int FinalStatus(const BackendResult& result, bool throughClass);
