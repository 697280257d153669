// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_progress.h"
#include "convert/ghostscript/ghostscript_messages.h"
#include "convert/job/job_reader.h"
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

    // Runs the whole conversion. True when Ghostscript's return codes say
    // it finished the job and exited cleanly, whatever the job printed on
    // the way; otherwise ErrorLine() says why.
    bool Run(const std::vector<std::string>& arguments, const std::string& temporaryFolder);
    // After a failed run: what Ghostscript reported for the error that
    // ended the phase that failed. Empty after a successful one.
    std::string ErrorLine() const;
    // After a run that failed while running the job: why Ghostscript
    // refused to make it a PDF/A file, if that was why.
    std::string PdfARefusal() const;
    // After a failed run: what the system said of an allocation that failed
    // on the way (the run then failed for want of memory); empty otherwise.
    const std::string& AllocationFailure() const { return m_allocationFailure; }
    // True when the progress observer stopped the run.
    bool Cancelled() const { return m_cancelled; }
    // `listener` hears everything Ghostscript prints on standard output,
    // on the thread that runs the session.
    void ListenToOutput(std::function<void(std::string_view)> listener) {
        m_listener = std::move(listener);
    }

private:
    GhostscriptSession(JobReader& job, ConversionProgress* progress);

    int ReadInput(char* buffer, int length) override;
    void Output(std::string_view text) override;
    void ErrorOutput(std::string_view text) override;
    void Exiting() override;
    int ReadJob(char* buffer, int length);
    template <typename Step>
    void KeepingAllocationFailure(Step step) noexcept;

    JobReader& m_job;
    ConversionProgress* m_progress;
    ProgressPace m_pace;
    bool m_cancelled = false;
    GhostscriptMessages m_messages;
    std::function<void(std::string_view)> m_listener;
    std::optional<GhostscriptPhase> m_failed;
    std::string m_allocationFailure;
    std::unique_ptr<GhostscriptInstance> m_instance;
};
