// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "platform/byte_source.h"

// A job whose sender confirms its end on a second stream: one byte there
// after the job's last byte means the job is whole. A second stream that
// ends without that byte means the sender died or the delivery broke, so
// the job counts as cut off.
class EndMarkedSource : public ByteSource {
public:
    EndMarkedSource(ByteSource& job, ByteSource& endMark) : m_job(job), m_endMark(endMark) {}

    long Read(char* buffer, std::size_t size) override;
    bool CutOff() const override { return m_cutOff; }

private:
    ByteSource& m_job;
    ByteSource& m_endMark;
    bool m_ended = false;
    bool m_cutOff = false;
};
