// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "convert/job/dsc_comment_watch.h"
#include "convert/job/job_reader.h"

// What the dealer and the instances of one split conversion share: one lock,
// and the dealer's signal for every change it may wait for (an input ran low,
// an instance ended, a stop).
struct WorkerSignals {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;       // a cancel or a failed instance: everyone stops
    bool dealerWaiting = false;  // only then is `changed` worth a wake-up
};

// The bounded input of one Ghostscript instance: the dealer writes, the
// instance's thread reads, through a ring that never exceeds its capacity,
// so memory stays flat however long the job is. Each side wakes the other
// only when it waits, and the reader wakes the dealer only once the input
// has run down to a quarter: waking a thread for every read of a few
// kilobytes costs more processor time than the dealing itself.
class WorkerInput : public JobReader {
public:
    WorkerInput(WorkerSignals& signals, std::size_t capacity)
        : m_signals(signals), m_ring(capacity), m_lowWater(capacity / 4) {}
    WorkerInput(const WorkerInput&) = delete;
    WorkerInput& operator=(const WorkerInput&) = delete;

    // The dealer's side, with the lock held: takes as much of `bytes` as
    // fits and returns how much; 0 when the input is full. Bytes for an
    // instance that has ended are dropped as taken.
    std::size_t Take(std::string_view bytes);
    // With the lock held: no more bytes will come.
    void Close();
    // With the lock held: wakes the reader to see a stop.
    void Wake() { m_readable.notify_one(); }
    // With the lock held.
    std::size_t Waiting() const { return m_waiting; }
    // With the lock held: little enough waits that more should be dealt.
    bool RunningLow() const { return m_readerEnded || m_waiting <= m_lowWater; }
    // The instance has ended (with the lock held): nothing it would read
    // matters any more.
    void ReaderEnded() { m_readerEnded = true; }

    // The instance's side; takes the lock itself. Waits for bytes, the end,
    // or a stop (then negative, which stops Ghostscript at once).
    int GsStdinRead(char* buffer, int length) override;
    int PagesPassed() const override { return m_pagesPassed.load(); }
    int PagesFinished() const override { return m_pagesFinished.load(); }

private:
    WorkerSignals& m_signals;
    std::condition_variable m_readable;
    std::vector<char> m_ring;
    const std::size_t m_lowWater;
    std::size_t m_readFrom = 0;
    std::size_t m_waiting = 0;
    bool m_closed = false;
    bool m_readerEnded = false;
    bool m_readerWaiting = false;
    DscCommentWatch m_comments;  // only the reading thread touches it
    std::atomic<int> m_pagesPassed = 0;
    std::atomic<int> m_pagesFinished = 0;
};
