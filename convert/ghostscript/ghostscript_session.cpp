// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript/ghostscript_session.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/cancel_cleanup.h"

namespace {

// The normal end of a run with -dBATCH: Ghostscript's "quit", not an error.
constexpr int kGhostscriptQuit = -101;
// What the input callback returns to make Ghostscript stop reading: an
// input error ends the run at once, where an early end would finish a PDF.
constexpr int kStopReading = -1;
// Room for what the system says of a failed allocation ("std::bad_alloc").
constexpr std::size_t kAllocationFailureRoom = 64;

}  // namespace

GhostscriptSession::GhostscriptSession(JobReader& job, ConversionProgress* progress)
    : m_job(job), m_progress(progress) {
    m_allocationFailure.reserve(kAllocationFailureRoom);
}

// Ghostscript calls the streams from C, which no exception may cross, and
// runs on a thread of its own: an allocation that fails on the way is kept
// (in room taken up front, so keeping it allocates nothing), and the run
// fails for want of memory.
template <typename Step>
void GhostscriptSession::KeepingAllocationFailure(Step step) noexcept {
    try {
        step();
    } catch (const std::bad_alloc& failure) {
        const char* reason = failure.what();
        m_allocationFailure.assign(reason,
                                   std::min(std::strlen(reason), m_allocationFailure.capacity()));
    }
}

std::unique_ptr<GhostscriptSession> GhostscriptSession::Create(GhostscriptLibrary& library,
                                                               JobReader& job,
                                                               ConversionProgress* progress) {
    // The session is the streams object the instance calls back, so it has
    // to exist before the instance does.
    std::unique_ptr<GhostscriptSession> session(new GhostscriptSession(job, progress));
    session->m_instance = library.NewInstance(*session);
    if (!session->m_instance) return nullptr;
    return session;
}

bool GhostscriptSession::Run(const std::vector<std::string>& arguments,
                             const std::string& temporaryFolder) {
    const CrashCulprit culprit(kGhostscriptCrashed);
    std::optional<GhostscriptRunCodes> codes;
    KeepingAllocationFailure([&] {
        codes = m_instance->Run(arguments, temporaryFolder);
        m_messages.ExitEnded();
    });
    if (!codes || (codes->init != 0 && codes->init != kGhostscriptQuit))
        m_failed = GhostscriptPhase::Run;
    else if (codes->exit != 0)
        m_failed = GhostscriptPhase::Exit;
    return !m_failed;
}

std::string GhostscriptSession::ErrorLine() const {
    return m_failed ? m_messages.ErrorLine(*m_failed) : std::string();
}

std::string GhostscriptSession::PdfARefusal() const {
    return m_failed == GhostscriptPhase::Run ? m_messages.PdfARefusal() : std::string();
}

// A read that fails for want of memory stops Ghostscript as a cancel does:
// the bytes it took are lost.
int GhostscriptSession::ReadInput(char* buffer, int length) {
    int read = kStopReading;
    KeepingAllocationFailure([&] { read = ReadJob(buffer, length); });
    return read;
}

void GhostscriptSession::Output(std::string_view text) {
    KeepingAllocationFailure([&] {
        if (m_listener) m_listener(text);
        m_messages.OnStdout(text);
    });
}

void GhostscriptSession::ErrorOutput(std::string_view text) {
    KeepingAllocationFailure([&] { m_messages.OnStderr(text); });
}

void GhostscriptSession::Exiting() {
    KeepingAllocationFailure([&] { m_messages.RunEnded(); });
}

int GhostscriptSession::ReadJob(char* buffer, int length) {
    if (m_cancelled) return kStopReading;
    const int read = m_job.GsStdinRead(buffer, length);
    if (!m_progress) return read;
    const int pages = m_job.PagesFinished();
    if (!m_pace.Due(pages) || m_progress->Continue(pages)) return read;
    m_cancelled = true;
    return kStopReading;
}
