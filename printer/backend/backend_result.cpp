// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/backend_result.h"

#include <cups/backend.h>

#include <algorithm>
#include <cstdio>

#include "app/exit_status.h"

namespace {

// The program's exit codes, and what each means for the job. A failed
// conversion aborts the job, not the queue: kestrum sets the queue's error
// policy to "abort-job".
struct ProgramOutcome {
    ExitStatus exitStatus;
    const char* line;
    int status;
};
constexpr ProgramOutcome kProgramOutcomes[] = {
    {ExitStatus::Done, "INFO: The PDF was made.", CUPS_BACKEND_OK},
    {ExitStatus::NoJob, "ERROR: The print job is empty; no PDF was made.", CUPS_BACKEND_CANCEL},
    {ExitStatus::Cancelled, "INFO: The PDF was cancelled in the dialog.", CUPS_BACKEND_CANCEL},
    {ExitStatus::SettingsNotSaved, "WARNING: The PDF was made, but the settings were not saved.",
     CUPS_BACKEND_OK},
    // Whatever the PDF holds, the job did not arrive whole (one of the
    // scheduler's filters was killed, say): it must not end as completed.
    {ExitStatus::JobIncomplete,
     "ERROR: The job arrived incomplete (it ends before its %%EOF line); the PDF made of it may "
     "lack pages.",
     CUPS_BACKEND_FAILED},
    {ExitStatus::IncompleteJobRefused,
     "ERROR: The job arrived incomplete (it ends before its %%EOF line), so no PDF was made.",
     CUPS_BACKEND_FAILED},
};

}  // namespace

BackendResult ResultOfProgram(int exitCode) {
    for (const ProgramOutcome& outcome : kProgramOutcomes) {
        if (ExitCode(outcome.exitStatus) == exitCode) return {outcome.line, outcome.status};
    }
    return Failure("Scrivanto could not make the PDF (exit code " + std::to_string(exitCode) +
                   ").");
}

void LogDetail(std::string_view text) {
    std::fprintf(stderr, "DEBUG: %s\n", OneCupsLine(text).c_str());
}

std::string OneCupsLine(std::string_view text) {
    constexpr std::size_t kLongest = 512;
    std::size_t end = std::min(text.size(), kLongest);
    // A UTF-8 continuation byte is never where a character starts.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    std::string line(text.substr(0, end));
    std::replace_if(
        line.begin(), line.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return line;
}

int FinalStatus(const BackendResult& result, bool throughClass) {
    return throughClass && result.status == CUPS_BACKEND_FAILED ? CUPS_BACKEND_CANCEL
                                                                : result.status;
}

int ReportToScheduler(const BackendResult& result, bool throughClass) {
    std::fprintf(stderr, "%s\n", OneCupsLine(result.line).c_str());
    return FinalStatus(result, throughClass);
}

BackendResult Failure(const std::string& reason) {
    return {"ERROR: " + reason, CUPS_BACKEND_FAILED};
}

BackendResult EmptyJob() {
    return ResultOfProgram(ExitCode(ExitStatus::NoJob));
}

// The scheduler clears a job's message at its end when it was only INFO:
// these must stay on the job for its user and the administrator to see.
BackendResult CutShort() {
    return {"WARNING: The job was cut short; no PDF was made.", CUPS_BACKEND_CANCEL};
}

// Held, not finished: the scheduler goes on with other jobs, and the
// agent releases this one when the user has answered.
BackendResult WaitsForAnswer() {
    return {"WARNING: The job was handed to Scrivanto in its user's session.", CUPS_BACKEND_HOLD};
}

BackendResult WaitsForAgent() {
    return {"WARNING: The job was kept for Scrivanto, which was not running in its user's session.",
            CUPS_BACKEND_HOLD};
}

BackendResult ResultOfRun(const JobOutcome& outcome) {
    return outcome.exitCode ? ResultOfProgram(*outcome.exitCode) : CutShort();
}
