// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "convert/job/dsc_comment_watch.h"
#include "convert/job/job_reader.h"
#include "platform/byte_source.h"

// The print job, taken in once: the first block held for the title search,
// the rest streamed to Ghostscript without ever being stored whole.
class JobIntake : public JobReader {
public:
    static constexpr int kHeadSize = 520;

    explicit JobIntake(ByteSource& input) : m_input(input) {}
    JobIntake(const JobIntake&) = delete;
    JobIntake& operator=(const JobIntake&) = delete;

    // Reads up to kHeadSize bytes; returns how many (0 for an empty job).
    int Prefetch();
    // The head up to its first zero byte, for the title search.
    std::string HeadText() const;
    // Ghostscript's standard-input read: the head first, then the stream,
    // at most one line (ending in a line feed) and `length` bytes per call.
    int GsStdinRead(char* buffer, int length) override;
    // True when a DSC job ("%!PS-Adobe-") was read to its end without its
    // "%%EOF" line: the transfer was cut off, so pages may be missing.
    bool EndedWithoutEndMark() const;
    // True when the job's sender never confirmed that the job is whole (see
    // EndMarkedSource): the run must end as cancelled, never with a PDF.
    bool CutOff() const { return m_input.CutOff(); }
    // The "%%Page:" markers handed to Ghostscript so far.
    int PagesPassed() const override { return m_comments.PagesPassed(); }
    int PagesFinished() const override { return m_comments.PagesFinished(); }
    // The head's "%%Pages: n"; 0 when it is missing or deferred "(atend)".
    int PagesAnnounced() const;

private:
    bool RefillStream();

    std::array<char, kHeadSize + 1> m_head{};
    int m_headLength = 0;
    int m_headPos = 0;
    ByteSource& m_input;

    // Read-ahead of the stream so each call costs a copy, not a read.
    static constexpr std::size_t kStreamBlock = 64 * 1024;
    std::array<char, kStreamBlock> m_block{};
    std::size_t m_blockPos = 0;
    std::size_t m_blockLength = 0;
    bool m_streamEnded = false;
    DscCommentWatch m_comments;
};
