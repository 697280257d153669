// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/end_marked_source.h"

long EndMarkedSource::Read(char* buffer, std::size_t size) {
    if (m_ended) return 0;
    const long got = m_job.Read(buffer, size);
    if (got > 0) return got;
    // The mark is asked for only now: the sender writes it after the job,
    // and a read error on the job is a broken delivery whatever it says.
    m_ended = true;
    char mark = 0;
    m_cutOff = got < 0 || m_endMark.Read(&mark, 1) != 1;
    return 0;
}
