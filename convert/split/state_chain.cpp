// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/state_chain.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>

#include "convert/split/state_report.h"

namespace {

// Long enough for a tag, both digests and the spaces between them.
constexpr std::size_t kLongestReport = 160;

// Unknown to the job, so nothing the job prints is taken for a report.
std::string NewNonce() {
    // Four groups of eight hex digits take 32 characters, and the 33rd holds the terminating null.
    std::random_device random;
    char text[33];
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", random(), random(), random(), random());
    return std::string("%") + text;
}

// The words are views into the caller's line and last only as long as it does.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        // For the last word find gives npos, which min turns into the rest of the line.
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

}  // namespace

StateChain::StateChain(std::function<void()> diverged)
    : m_diverged(std::move(diverged)), m_nonce(NewNonce()) {}

// The caller holds m_mutex. A report's number is its index in m_reports, and reports are never
// removed, so numbers stay valid while references may not survive the push_back. The three
// per-worker lists grow together; -1 stands for no report.
int StateChain::NewReport(int worker) {
    const auto index = static_cast<std::size_t>(worker);
    if (m_origins.size() <= index) {
        m_origins.resize(index + 1, -1);
        m_lastLeft.resize(index + 1, -1);
        m_listeners.resize(index + 1);
    }
    m_reports.push_back({worker, {}, {}, {}});
    return static_cast<int>(m_reports.size()) - 1;
}

std::string StateChain::Tag(int report) const {
    return m_nonce + "-" + std::to_string(report);
}

// m_lastLeft stays at -1 here, so the worker's first take-up asks for a fresh report instead of
// reusing this one.
std::string StateChain::Origin(int worker) {
    const std::lock_guard lock(m_mutex);
    const int report = NewReport(worker);
    m_origins[static_cast<std::size_t>(worker)] = report;
    return StateReportProgram(Tag(report));
}

std::string StateChain::Leaving(int worker) {
    const std::lock_guard lock(m_mutex);
    const int report = NewReport(worker);
    m_lastLeft[static_cast<std::size_t>(worker)] = report;
    m_leaving = report;
    return StateReportProgram(Tag(report));
}

std::string StateChain::Resuming(int worker) {
    const std::lock_guard lock(m_mutex);
    std::string program;
    // An instance that converted nothing since it last reported is still in
    // the state that report gave.
    int report = worker < static_cast<int>(m_lastLeft.size())
                     ? m_lastLeft[static_cast<std::size_t>(worker)]
                     : -1;
    // With origins 0 and 1, worker 0 leaves with report 2 and worker 1 resumes with a new report
    // 3, then leaves with 4. Worker 0 now resumes on report 2 again, which so becomes a side of
    // two hand-overs.
    if (report < 0) {
        report = NewReport(worker);
        program = StateReportProgram(Tag(report));
    }
    // From here the worker converts pages again, so its old report no longer tells its state.
    m_lastLeft[static_cast<std::size_t>(worker)] = -1;
    if (m_leaving >= 0) {
        m_handOvers.push_back({m_leaving, report});
        for (const int side : {m_leaving, report})
            m_reports[static_cast<std::size_t>(side)].handOvers.push_back(
                static_cast<int>(m_handOvers.size()) - 1);
    }
    m_leaving = -1;
    return program + InheritedFontTrap(Tag(report));
}

// Pieces may end anywhere in a line, so the unfinished start waits in the worker's listener until
// the newline comes. Text from a worker for which no report was made yet is dropped.
void StateChain::Heard(int worker, std::string_view text) {
    std::unique_lock lock(m_mutex);
    if (worker < 0 || worker >= static_cast<int>(m_listeners.size())) return;
    Listener& listener = m_listeners[static_cast<std::size_t>(worker)];
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view piece = text.substr(0, end);
        if (!listener.overlong) {
            // Keeps at most one character over the limit, just enough to show the line is too
            // long: after 150 characters a piece of 30 adds 11, making 161. The rest is skipped up
            // to the newline. The subtraction cannot wrap, since a line not marked overlong holds
            // 160 at most.
            listener.line.append(piece.substr(0, kLongestReport + 1 - listener.line.size()));
            listener.overlong = listener.line.size() > kLongestReport;
        }
        if (end == std::string_view::npos) break;
        if (!listener.overlong) HeardLine(listener.line);
        listener.line.clear();
        listener.overlong = false;
        text.remove_prefix(end + 1);
    }
    if (m_divergent && m_diverged) {
        // Emptying the member under the lock lets one thread alone make the call. The lock is
        // released first because the mutex is not recursive: a callback that came back into this
        // object would otherwise deadlock.
        auto diverged = std::exchange(m_diverged, nullptr);
        lock.unlock();
        diverged();
    }
}

// Runs with m_mutex held, from Heard. A line whose first word is not one of this chain's tags is
// ordinary output and is ignored.
void StateChain::HeardLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || !words[0].starts_with(m_nonce + "-")) return;
    const std::string_view number = words[0].substr(m_nonce.size() + 1);
    // atoi takes "3x" and "03" both for 3; comparing with the rebuilt tag turns such words away.
    const int report = std::atoi(std::string(number).c_str());
    if (report < 0 || report >= static_cast<int>(m_reports.size()) || Tag(report) != words[0])
        return;
    if (words.size() != 3) return Diverge();  // "failed", "inherited", or torn
    Report& heard = m_reports[static_cast<std::size_t>(report)];
    heard.state = words[1];
    heard.procs = words[2];
    if (!AgreesWithOrigin(heard)) return Diverge();
    for (const int handOver : heard.handOvers)
        if (!Agrees(m_handOvers[static_cast<std::size_t>(handOver)])) return Diverge();
}

// Only sets the flag, as the lock is held here; Heard makes the callback once it has read all its
// text.
void StateChain::Diverge() {
    m_divergent = true;
}

// Either side not yet heard is no disagreement yet.
bool StateChain::Agrees(const HandOver& handOver) const {
    const Report& left = m_reports[static_cast<std::size_t>(handOver.left)];
    const Report& resumed = m_reports[static_cast<std::size_t>(handOver.resumed)];
    return left.state.empty() || resumed.state.empty() || left.state == resumed.state;
}

// Compares procs within one worker, against its own first report, whereas Agrees compares state
// across two workers.
bool StateChain::AgreesWithOrigin(const Report& report) const {
    const int origin = m_origins[static_cast<std::size_t>(report.worker)];
    if (origin < 0) return true;
    const std::string& procs = m_reports[static_cast<std::size_t>(origin)].procs;
    return procs.empty() || report.procs.empty() || procs == report.procs;
}

// One report still unheard is enough for false, so an answer taken before the instances end can be
// false too early.
bool StateChain::Held() const {
    const std::lock_guard lock(m_mutex);
    if (m_divergent) return false;
    return std::ranges::none_of(m_reports,
                                [](const Report& report) { return report.state.empty(); });
}
