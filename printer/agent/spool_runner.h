// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <set>
#include <string>

#include "printer/job_outcome.h"
#include "printer/printer_folders.h"

// Runs the jobs in the user's spool, each once: a job is claimed before its
// program starts, its outcome is recorded for the backend, and the held
// CUPS job is released so that the backend tells the scheduler.
class SpoolRunner {
public:
    SpoolRunner(std::string program, PrinterFolders folders)
        : m_program(std::move(program)), m_folders(std::move(folders)) {}

    // Ends what an agent that was cut off left behind: its running job is
    // never offered again, and what was recorded gets released.
    void Recover();
    // Runs the waiting jobs one after the other, oldest first.
    void RunWaitingJobs();
    // Asks the scheduler again for the releases it could not do before.
    void RetryReleases();

private:
    // The job's outcome is recorded, its entry removed, the job released.
    void Finish(const std::string& running, const std::string& jobId, const JobOutcome& outcome);
    void Conclude(const std::string& jobId);
    void NoteSilentScheduler(const std::string& reason);

    std::string m_program;
    PrinterFolders m_folders;
    std::set<std::string> m_unreleased;
    bool m_programMissing = false;
    bool m_schedulerSilent = false;
};
