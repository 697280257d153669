// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "convert/job/job_reader.h"

// A piece of the job: a whole line with its line end (LF, CR LF or a lone
// CR), or, of a line longer than kLongestPiece, one part of it.
struct JobPiece {
    std::string_view bytes;
    bool startsLine = true;
    // The line without its line end; empty for a piece that does not start one.
    std::string_view Line() const;
};

// Takes the job from a reader and hands it on in pieces, without holding
// more than one piece beyond what it hands out.
class JobLines {
public:
    static constexpr std::size_t kLongestPiece = 64 * 1024;

    explicit JobLines(JobReader& job) : m_job(job) {}
    JobLines(const JobLines&) = delete;
    JobLines& operator=(const JobLines&) = delete;

    // The next piece, valid until the next call; nothing at the job's end.
    std::optional<JobPiece> Next();
    // The rest of the job in blocks, for a reader that no longer needs its
    // lines; nothing at the job's end.
    std::optional<std::string_view> NextBlock();

private:
    bool Refill();
    std::optional<JobPiece> Take(std::size_t length, bool endsLine);

    JobReader& m_job;
    std::string m_data;
    std::size_t m_pos = 0;
    std::size_t m_scanned = 0;  // no line end between m_pos and here
    bool m_ended = false;
    bool m_atLineStart = true;
};
