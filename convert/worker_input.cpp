// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/worker_input.h"

#include <algorithm>
#include <cstring>

namespace {

// Moves the job's bytes from the dealer to one instance through a string with a read offset: Take
// appends behind, GsStdinRead consumes in front and wakes whoever waits for a change.
constexpr int kStopReading = -1;

}  // namespace

std::size_t WorkerInput::Take(std::string_view bytes) {
    if (m_readerEnded) return bytes.size();
    const std::size_t room = m_capacity - std::min(m_capacity, Waiting());
    const std::size_t taken = std::min(room, bytes.size());
    // What was read goes before the buffer grows.
    if (m_readFrom > 0 && m_bytes.size() + taken > m_capacity) {
        // With capacity 10, 8 bytes held and 5 of them read, taking 4 would make 12, so the 5 go
        // first and 7 remain.
        m_bytes.erase(0, m_readFrom);
        m_readFrom = 0;
    }
    m_bytes.append(bytes.substr(0, taken));
    return taken;
}

int WorkerInput::GsStdinRead(char* buffer, int length) {
    std::unique_lock lock(m_signals.mutex);
    m_signals.changed.wait(lock,
                           [this] { return m_signals.stopping || Waiting() > 0 || m_closed; });
    if (m_signals.stopping) return kStopReading;
    // With nothing waiting, only Close ends the wait, so the 0 returned then means the end of
    // input.
    const std::size_t count = std::min(Waiting(), static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(buffer, m_bytes.data() + m_readFrom, count);
    m_readFrom += count;
    lock.unlock();
    m_signals.changed.notify_all();
    m_comments.Feed({buffer, count});
    m_pagesPassed.store(m_comments.PagesPassed());
    return static_cast<int>(count);
}
