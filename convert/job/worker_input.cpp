// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/job/worker_input.h"

#include <algorithm>
#include <cstring>

namespace {

// Carries job bytes from the dealer to one Ghostscript instance through a ring buffer. Take adds
// behind the waiting bytes and GsStdinRead removes from the front; m_readFrom and m_waiting mark
// the filled stretch, and the lock in m_signals guards both. After Close the reader still drains
// what waits before it gets 0.
constexpr int kStopReading = -1;

}  // namespace

std::size_t WorkerInput::Take(std::string_view bytes) {
    if (m_readerEnded) return bytes.size();
    const std::size_t capacity = m_ring.size();
    const std::size_t taken = std::min(capacity - m_waiting, bytes.size());
    const std::size_t writeAt = (m_readFrom + m_waiting) % capacity;
    // With capacity 8, m_readFrom 5 and 2 bytes waiting, writing starts at 7: of 4 new bytes one
    // fits before the end and three wrap to the front.
    const std::size_t first = std::min(taken, capacity - writeAt);
    std::memcpy(m_ring.data() + writeAt, bytes.data(), first);
    std::memcpy(m_ring.data(), bytes.data() + first, taken - first);
    m_waiting += taken;
    if (taken > 0 && m_readerWaiting) m_readable.notify_one();
    return taken;
}

void WorkerInput::Close() {
    m_closed = true;
    if (m_readerWaiting) m_readable.notify_one();
}

int WorkerInput::GsStdinRead(char* buffer, int length) {
    std::unique_lock lock(m_signals.mutex);
    m_readerWaiting = true;
    m_readable.wait(lock, [this] { return m_signals.stopping || m_waiting > 0 || m_closed; });
    m_readerWaiting = false;
    // A stop wins over bytes still waiting, which are left unread.
    if (m_signals.stopping) return kStopReading;
    const std::size_t capacity = m_ring.size();
    const std::size_t count = std::min(m_waiting, static_cast<std::size_t>(std::max(length, 0)));
    const std::size_t first = std::min(count, capacity - m_readFrom);
    std::memcpy(buffer, m_ring.data() + m_readFrom, first);
    std::memcpy(buffer + first, m_ring.data(), count - first);
    m_readFrom = (m_readFrom + count) % capacity;
    m_waiting -= count;
    // Decided under the lock, because the dealer may change these values once it is released; the
    // notification comes after unlocking so that the woken dealer need not block on the mutex.
    const bool wakeDealer = m_signals.dealerWaiting && RunningLow();
    const bool ended = count == 0 && m_closed;
    lock.unlock();
    if (wakeDealer) m_signals.changed.notify_all();
    if (count > 0) {
        m_comments.Feed({buffer, count});
    } else if (ended) {
        m_comments.Finish();
    }
    // The watch belongs to this thread, so other threads get its counts through these atomics.
    m_pagesPassed.store(m_comments.PagesPassed());
    m_pagesFinished.store(m_comments.PagesFinished());
    return static_cast<int>(count);
}
