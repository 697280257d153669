// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_session.h"

#include "platform/cancel_cleanup.h"

namespace {

// The normal end of a run with -dBATCH: Ghostscript's "quit", not an error.
constexpr int kGhostscriptQuit = -101;
// What the input callback returns to make Ghostscript stop reading: an
// input error ends the run at once, where an early end would finish a PDF.
constexpr int kStopReading = -1;

}  // namespace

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
    const GhostscriptRunCodes codes = m_instance->Run(arguments, temporaryFolder);
    m_messages.ExitEnded();
    if (codes.init != 0 && codes.init != kGhostscriptQuit)
        m_failed = GhostscriptPhase::Run;
    else if (codes.exit != 0)
        m_failed = GhostscriptPhase::Exit;
    return !m_failed;
}

std::string GhostscriptSession::ErrorLine() const {
    return m_failed ? m_messages.ErrorLine(*m_failed) : std::string();
}

std::string GhostscriptSession::PdfARefusal() const {
    return m_failed == GhostscriptPhase::Run ? m_messages.PdfARefusal() : std::string();
}

int GhostscriptSession::ReadInput(char* buffer, int length) {
    if (m_cancelled) return kStopReading;
    const int read = m_job.GsStdinRead(buffer, length);
    if (!m_progress) return read;
    const int pages = m_job.PagesPassed();
    if (!m_pace.Due(pages) || m_progress->Continue(pages)) return read;
    m_cancelled = true;
    return kStopReading;
}
