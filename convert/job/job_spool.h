// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "convert/job/dsc_comment_watch.h"
#include "convert/job/job_reader.h"
#include "platform/spool_file.h"

// The job as a split conversion reads it, kept in a file of the run as it
// passes, so that one instance can convert it again from its start without
// its sender sending it twice.
class JobSpool : public JobReader {
public:
    JobSpool(JobReader& job, std::unique_ptr<SpoolFile> file)
        : m_job(job), m_file(std::move(file)) {}

    int GsStdinRead(char* buffer, int length) override;
    int PagesPassed() const override { return m_job.PagesPassed(); }
    int PagesFinished() const override { return m_job.PagesFinished(); }

    // Writes out what is still held. False once the file refused part of
    // the job: it can no longer be read again whole.
    bool Whole();

    // The job again from its start: what was kept, then what the job still
    // holds. For after the split conversion has ended and Whole() said yes.
    class Replay : public JobReader {
    public:
        explicit Replay(JobSpool& spool) : m_spool(spool) {}
        int GsStdinRead(char* buffer, int length) override;
        int PagesPassed() const override { return m_comments.PagesPassed(); }
        int PagesFinished() const override { return m_comments.PagesFinished(); }

    private:
        JobSpool& m_spool;
        std::uint64_t m_offset = 0;
        DscCommentWatch m_comments;
    };

private:
    // The job comes a line at a time; it goes to the file in blocks.
    static constexpr std::size_t kBlock = 256 * 1024;

    void Flush();

    JobReader& m_job;
    std::unique_ptr<SpoolFile> m_file;
    std::string m_held;
    std::uint64_t m_kept = 0;  // in the file
    bool m_whole = true;
};
