// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/posix/unique_fd.h"

// CUPS ends a cancelled job with SIGTERM. From then on every read, write
// and wait of the backend stops, and the job counts as cut short.
void EndJobOnTerminate();
bool JobCutShort();

// The job as CUPS hands it over: its filters' output on standard input, or
// the file it names.
class JobInput {
public:
    explicit JobInput(UniqueFd file) : m_file(std::move(file)) {}

    // Reads the first block, so an empty job is known before anything is
    // delivered; false when there is no byte (or the job was cut short).
    bool HasData();
    // Passes the whole job to `sink` block by block; false when the sink
    // refused a block, the input failed, the job was cut short or it reached
    // the printer's time limit (also while its input stalls).
    template <typename Sink>
    bool CopyTo(Sink&& sink) {
        if (!HasData() || !sink(std::string_view(m_first))) return false;
        m_first.clear();
        for (;;) {
            const long got = Read();
            if (got == 0) return true;
            if (got < 0 || !sink(std::string_view(m_block.data(), static_cast<std::size_t>(got))))
                return false;
        }
    }

private:
    long Read();
    int Fd() const { return m_file.IsValid() ? m_file.Get() : 0; }

    UniqueFd m_file;
    std::string m_block;
    std::string m_first;
    bool m_started = false;
};
