// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/file_io.h"

// A job kept in the user's spool by the backend for the agent: a
// greeting, the title, the job's bytes in counted blocks, and an empty
// block that marks the complete end. A stream that stops before that end
// was cut short, which a plain byte stream could not tell from a short job.
//
// All reads and writes stop at a signal: the backend's only handler is the
// one that ends a cancelled job.

constexpr std::size_t kJobBlockSize = 64 * 1024;

class JobStreamWriter {
public:
    explicit JobStreamWriter(int fd) : m_fd(fd) {}
    bool Begin(std::string_view title);
    // Blocks up to kJobBlockSize bytes each; a longer write is split.
    bool Write(std::string_view data);
    bool Finish();

private:
    bool WriteBlock(std::string_view data);
    int m_fd;
};

class JobStreamReader {
public:
    explicit JobStreamReader(int fd) : m_fd(fd) {}
    // The title, or nothing when the stream is not a job.
    std::optional<std::string> ReadTitle();
    // The next block's bytes into `buffer` (kJobBlockSize bytes): their
    // number, 0 at the complete end, -1 when the stream was cut short.
    long ReadBlock(char* buffer);

private:
    int m_fd;
};
