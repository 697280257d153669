// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/ghostscript_session.h"

namespace {

// The normal end of a run with -dBATCH: Ghostscript's "quit", not an error.
constexpr int kGhostscriptQuit = -101;

}  // namespace

std::unique_ptr<GhostscriptSession> GhostscriptSession::Create(GhostscriptLibrary& library,
                                                               JobIntake& job) {
    // The session is the streams object the instance calls back, so it has
    // to exist before the instance does.
    std::unique_ptr<GhostscriptSession> session(new GhostscriptSession(job));
    session->m_instance = library.NewInstance(*session);
    if (!session->m_instance) return nullptr;
    return session;
}

bool GhostscriptSession::Run(const std::vector<std::string>& arguments,
                             const std::string& temporaryFolder) {
    const GhostscriptRunCodes codes = m_instance->Run(arguments, temporaryFolder);
    const bool finished = codes.init == 0 || codes.init == kGhostscriptQuit;
    return finished && codes.exit == 0 && !m_messages.ReportedError();
}
