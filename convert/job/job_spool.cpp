// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/job_spool.h"

#include <algorithm>

// Copies a job to a file while it is being read, so that Replay can later serve the same bytes
// from the start. Replay reads the file up to m_kept and then goes on with the same m_job, so the
// two join without a gap only if Whole() has written out the held tail first.
int JobSpool::GsStdinRead(char* buffer, int length) {
    const int read = m_job.GsStdinRead(buffer, length);
    // After a refused write nothing more is held, but the conversion goes on reading undisturbed.
    if (read > 0 && m_whole) {
        m_held.append(buffer, static_cast<std::size_t>(read));
        if (m_held.size() >= kBlock) Flush();
    }
    return read;
}

void JobSpool::Flush() {
    if (m_whole && !m_held.empty()) m_whole = m_file->WriteAt(m_kept, m_held.data(), m_held.size());
    m_kept += m_held.size();
    m_held.clear();
}

bool JobSpool::Whole() {
    Flush();
    return m_whole;
}

int JobSpool::Replay::GsStdinRead(char* buffer, int length) {
    int read;
    if (m_offset < m_spool.m_kept) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(length), m_spool.m_kept - m_offset));
        const long got = m_spool.m_file->ReadAt(m_offset, buffer, wanted);
        if (got <= 0) return -1;  // the kept job is no longer whole: stop at once
        m_offset += static_cast<std::uint64_t>(got);
        read = static_cast<int>(got);
    } else {
        read = m_spool.m_job.GsStdinRead(buffer, length);
    }
    // The counts in m_job already include the first pass, so the replay counts pages from zero
    // with its own watch.
    if (read > 0) m_comments.Feed({buffer, static_cast<std::size_t>(read)});
    if (read == 0) m_comments.Finish();
    return read;
}
