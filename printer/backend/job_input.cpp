// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/job_input.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "printer/backend/time_limit.h"
#include "printer/job_stream.h"

namespace {

volatile sig_atomic_t g_cutShort = 0;

void NoteTermination(int) {
    g_cutShort = 1;
}

}  // namespace

void EndJobOnTerminate() {
    struct sigaction action {};
    action.sa_handler = NoteTermination;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked read or write must return and see the flag.
    action.sa_flags = 0;
    ::sigaction(SIGTERM, &action, nullptr);
}

bool JobCutShort() {
    return g_cutShort != 0;
}

bool JobInput::HasData() {
    if (!m_started) {
        m_started = true;
        const long got = Read();
        if (got > 0) m_first.assign(m_block.data(), static_cast<std::size_t>(got));
    }
    return !m_first.empty() && !JobCutShort();
}

long JobInput::Read() {
    m_block.resize(kJobBlockSize);
    for (;;) {
        if (JobCutShort() || TimeLimitReached()) return -1;
        const ssize_t got = ::read(Fd(), m_block.data(), m_block.size());
        if (got < 0 && errno == EINTR) continue;
        // A cancelled job's filters may close the pipe just before the
        // signal arrives: that end is not the job's.
        if (got == 0 && JobCutShort()) return -1;
        return static_cast<long>(got);
    }
}
