// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/ghostscript_messages.h"
#include "convert/job_intake.h"

// One Ghostscript instance wired to the job on standard input. The instance
// is exited and deleted when the session ends, whichever way the run went.
class GhostscriptSession {
public:
    // Nothing when the library cannot create an instance or take the callbacks.
    static std::unique_ptr<GhostscriptSession> Create(JobIntake& job);
    ~GhostscriptSession();
    GhostscriptSession(const GhostscriptSession&) = delete;
    GhostscriptSession& operator=(const GhostscriptSession&) = delete;

    // The library's revision number, e.g. 10000 for 10.00.0.
    static long Revision();

    // Runs the whole conversion. True only when Ghostscript finished the
    // job and wrote its output completely; otherwise ErrorLine() says why.
    bool Run(const std::vector<std::string>& arguments);
    std::string ErrorLine() const { return m_messages.ErrorLine(); }

private:
    GhostscriptSession(void* instance, JobIntake& job) : m_instance(instance), m_job(job) {}

    static int StdinCallback(void* caller, char* buffer, int length);
    static int StdoutCallback(void* caller, const char* text, int length);
    static int StderrCallback(void* caller, const char* text, int length);

    void* m_instance;
    JobIntake& m_job;
    GhostscriptMessages m_messages;
    bool m_exited = false;
};
