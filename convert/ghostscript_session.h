// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "convert/conversion_progress.h"
#include "convert/ghostscript_messages.h"
#include "convert/job_reader.h"
#include "platform/ghostscript_library.h"

// What a crash inside Ghostscript is reported as.
inline constexpr const char* kGhostscriptCrashed = "Ghostscript crashed while converting the job";

// One Ghostscript instance wired to the job on standard input. The instance
// is exited and deleted when the session ends, whichever way the run went.
class GhostscriptSession : private GhostscriptStreams {
public:
    // Nothing when the library cannot create an instance or take the streams.
    // `progress`, when given, hears of the pages as they pass and may stop
    // the run; it must outlive the session.
    static std::unique_ptr<GhostscriptSession> Create(GhostscriptLibrary& library, JobReader& job,
                                                      ConversionProgress* progress = nullptr);
    GhostscriptSession(const GhostscriptSession&) = delete;
    GhostscriptSession& operator=(const GhostscriptSession&) = delete;
    ~GhostscriptSession() = default;

    // Runs the whole conversion. True only when Ghostscript finished the
    // job and reported no error on the way, whatever its return codes say;
    // otherwise ErrorLine() says why.
    bool Run(const std::vector<std::string>& arguments, const std::string& temporaryFolder);
    std::string ErrorLine() const { return m_messages.ErrorLine(); }
    std::string PdfARefusal() const { return m_messages.PdfARefusal(); }
    // True when the progress observer stopped the run.
    bool Cancelled() const { return m_cancelled; }
    // `listener` hears everything Ghostscript prints on standard output,
    // on the thread that runs the session.
    void ListenToOutput(std::function<void(std::string_view)> listener) {
        m_listener = std::move(listener);
    }

private:
    GhostscriptSession(JobReader& job, ConversionProgress* progress)
        : m_job(job), m_progress(progress) {}

    int ReadInput(char* buffer, int length) override;
    void Output(std::string_view text) override {
        if (m_listener) m_listener(text);
        m_messages.OnStdout(text);
    }
    void ErrorOutput(std::string_view text) override { m_messages.OnStderr(text); }

    JobReader& m_job;
    ConversionProgress* m_progress;
    ProgressPace m_pace;
    bool m_cancelled = false;
    GhostscriptMessages m_messages;
    std::function<void(std::string_view)> m_listener;
    std::unique_ptr<GhostscriptInstance> m_instance;
};
