// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "convert/dsc_comment_watch.h"
#include "convert/job_reader.h"

// What the dealer and the instances of one split conversion share: one lock
// and one signal for every change (bytes read, an instance ended, a stop).
struct WorkerSignals {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;  // a cancel or a failed instance: everyone stops
};

// The bounded input of one Ghostscript instance: the dealer writes, the
// instance's thread reads. What waits never exceeds the capacity, so memory
// stays flat however long the job is.
class WorkerInput : public JobReader {
public:
    WorkerInput(WorkerSignals& signals, std::size_t capacity)
        : m_signals(signals), m_capacity(capacity) {}
    WorkerInput(const WorkerInput&) = delete;
    WorkerInput& operator=(const WorkerInput&) = delete;

    // The dealer's side, with the lock held by `lock`: takes as much of
    // `bytes` as fits and returns how much; 0 when the input is full.
    // Bytes for an instance that has ended are dropped as taken.
    std::size_t Take(std::string_view bytes);
    // Called with the lock held: no more bytes will come.
    void Close() { m_closed = true; }
    // Called with the lock held.
    std::size_t Waiting() const { return m_bytes.size() - m_readFrom; }
    // The instance has ended (with the lock held): nothing it would read
    // matters any more.
    void ReaderEnded() { m_readerEnded = true; }

    // The instance's side; takes the lock itself. Waits for bytes, the end,
    // or a stop (then negative, which stops Ghostscript at once).
    int GsStdinRead(char* buffer, int length) override;
    int PagesPassed() const override { return m_pagesPassed.load(); }

private:
    WorkerSignals& m_signals;
    const std::size_t m_capacity;
    std::string m_bytes;
    std::size_t m_readFrom = 0;
    bool m_closed = false;
    bool m_readerEnded = false;
    DscCommentWatch m_comments;  // only the reading thread touches it
    std::atomic<int> m_pagesPassed = 0;
};
