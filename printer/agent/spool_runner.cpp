// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/agent/spool_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "platform/posix/unique_fd.h"

#include "printer/agent/job_release.h"
#include "printer/agent/job_run.h"
#include "printer/job_outcome.h"
#include "printer/spool_entries.h"

namespace {

void Complain(const std::string& text) {
    std::fprintf(stderr, "scrivanto-agent: %s\n", text.c_str());
}

std::string WithEnding(const std::string& path, std::string_view from, std::string_view to) {
    return path.substr(0, path.size() - from.size()) + std::string(to);
}

constexpr std::string_view kOutcome = ".outcome";

}  // namespace

void SpoolRunner::Recover() {
    for (const std::string& running : SpoolEntries(m_folders.spool, kRunningJob)) {
        const std::string jobId = JobIdOf(running);
        const std::string record = OutcomePath(m_folders.state, jobId);
        // A record beside it means the run ended and only the clean-up was cut.
        if (!jobId.empty() && !ReadOutcome(record) &&
            !RecordOutcome(record, JobOutcome{std::nullopt}))
            Complain("cannot record the outcome of job " + jobId + " in " + m_folders.state);
        ::unlink(running.c_str());
    }
    for (const std::string& record : SpoolEntries(m_folders.state, kOutcome)) {
        if (const std::string jobId = JobIdOf(record); !jobId.empty()) m_unreleased.insert(jobId);
    }
    RetryReleases();
}

void SpoolRunner::RunWaitingJobs() {
    if (m_programMissing) return;
    for (const std::string& waiting : SpoolEntries(m_folders.spool, kWaitingJob)) {
        const std::string jobId = JobIdOf(waiting);
        const std::string running = WithEnding(waiting, kWaitingJob, kRunningJob);
        if (jobId.empty()) continue;
        const JobStanding standing = AskAboutJob(jobId);
        // Cancelled while it waited: nobody wants its dialog any more.
        if (standing.state == JobStanding::State::Ended) {
            ::unlink(waiting.c_str());
            continue;
        }
        // The jobs after it would get no answer either.
        if (standing.state == JobStanding::State::Unknown) {
            NoteSilentScheduler(standing.reason);
            return;
        }
        m_schedulerSilent = false;
        // Claimed first: from now on no agent offers it again, whatever
        // happens to this one.
        if (std::rename(waiting.c_str(), running.c_str()) != 0) continue;
        UniqueFd job(::open(running.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        const JobRun run = RunJob(job.Get(), m_program);
        switch (run.end) {
            case JobRun::End::NotStarted:
                // Kept for a later agent that can start the program.
                std::rename(running.c_str(), waiting.c_str());
                m_programMissing = true;
                Complain("cannot start " + m_program + "; waiting jobs stay in " + m_folders.spool);
                return;
            case JobRun::End::ProgramExited:
                Finish(running, jobId, JobOutcome{run.exitCode});
                break;
            case JobRun::End::CutShort:
            case JobRun::End::NotAJob:
                Finish(running, jobId, JobOutcome{std::nullopt});
                break;
        }
    }
}

// Said once for each time the scheduler falls silent, not at every look.
void SpoolRunner::NoteSilentScheduler(const std::string& reason) {
    if (m_schedulerSilent) return;
    m_schedulerSilent = true;
    Complain("the printing system does not answer (" + reason + "); the waiting jobs stay in " +
             m_folders.spool + " until it does, as any of them may have been cancelled");
}

void SpoolRunner::Finish(const std::string& running, const std::string& jobId,
                         const JobOutcome& outcome) {
    if (!RecordOutcome(OutcomePath(m_folders.state, jobId), outcome))
        Complain("cannot record the outcome of job " + jobId + " in " + m_folders.state);
    ::unlink(running.c_str());
    Conclude(jobId);
}

void SpoolRunner::Conclude(const std::string& jobId) {
    const Release release = ReleaseHeldJob(jobId);
    switch (release.answer) {
        case Release::Answer::Done:
            return;
        case Release::Answer::Gone:
            // Cancelled meanwhile, or released and ended: nobody will ask
            // for the outcome any more.
            ::unlink(OutcomePath(m_folders.state, jobId).c_str());
            return;
        case Release::Answer::TryAgain:
            m_unreleased.insert(jobId);
            return;
        case Release::Answer::Refused:
            Complain("the scheduler does not release job " + jobId + ": " + release.reason);
            return;
    }
}

void SpoolRunner::RetryReleases() {
    const std::set<std::string> pending = std::exchange(m_unreleased, {});
    for (const std::string& jobId : pending) Conclude(jobId);
}
