// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/ghostscript_messages.h"
#include "convert/job_intake.h"
#include "platform/ghostscript_library.h"

// One Ghostscript instance wired to the job on standard input. The instance
// is exited and deleted when the session ends, whichever way the run went.
class GhostscriptSession : private GhostscriptStreams {
public:
    // Nothing when the library cannot create an instance or take the streams.
    static std::unique_ptr<GhostscriptSession> Create(GhostscriptLibrary& library, JobIntake& job);
    GhostscriptSession(const GhostscriptSession&) = delete;
    GhostscriptSession& operator=(const GhostscriptSession&) = delete;
    ~GhostscriptSession() = default;

    // Runs the whole conversion. True only when Ghostscript finished the
    // job and reported no error on the way, whatever its return codes say;
    // otherwise ErrorLine() says why.
    bool Run(const std::vector<std::string>& arguments, const std::string& temporaryFolder);
    std::string ErrorLine() const { return m_messages.ErrorLine(); }

private:
    explicit GhostscriptSession(JobIntake& job) : m_job(job) {}

    int ReadInput(char* buffer, int length) override { return m_job.GsStdinRead(buffer, length); }
    void Output(std::string_view text) override { m_messages.OnStdout(text); }
    void ErrorOutput(std::string_view text) override { m_messages.OnStderr(text); }

    JobIntake& m_job;
    GhostscriptMessages m_messages;
    std::unique_ptr<GhostscriptInstance> m_instance;
};
