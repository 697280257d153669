// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/split/conversion_workers.h"

#include <algorithm>
#include <ranges>

struct ConversionWorkers::Worker {
    Worker(WorkerSignals& signals, std::size_t capacity, int index)
        : input(signals, capacity), index(index) {}

    WorkerInput input;
    const int index;
    std::vector<std::string> arguments;
    std::unique_ptr<GhostscriptSession> session;
    std::thread thread;
    bool succeeded = false;
};

ConversionWorkers::ConversionWorkers(Setup setup) : m_setup(std::move(setup)) {}

ConversionWorkers::~ConversionWorkers() {
    StopAll();
    for (const auto& worker : m_workers)
        if (worker->thread.joinable()) worker->thread.join();
}

std::vector<std::string> ConversionWorkers::ChooseOutputs(int workers) {
    std::vector<std::string> parts;
    for (int part = 0; workers > 1 && part < workers; ++part) {
        std::optional<std::string> path = m_setup.newPart();
        if (!path) break;
        parts.push_back(*path);
    }
    if (parts.size() < 2) return {m_setup.wholeOutput};
    return parts;
}

int ConversionWorkers::Start(int workers) {
    // Every instance is made here, on one thread, before any runs; one the
    // library refuses leaves the job to those it gave.
    std::vector<std::string> outputs = ChooseOutputs(workers);
    for (std::size_t index = 0; index < outputs.size(); ++index) {
        auto worker =
            std::make_unique<Worker>(m_signals, m_setup.inputCapacity, static_cast<int>(index));
        worker->session = GhostscriptSession::Create(m_setup.library, worker->input);
        if (!worker->session) break;
        if (m_setup.heard)
            worker->session->ListenToOutput([this, index = worker->index](std::string_view text) {
                m_setup.heard(index, text);
            });
        m_workers.push_back(std::move(worker));
    }
    if (m_workers.size() == 1 && outputs.size() > 1) outputs = {m_setup.wholeOutput};
    outputs.resize(m_workers.size());
    m_outputs = outputs;
    // Made here, where a failed allocation reaches the caller, rather than
    // on a thread that could only end the process.
    for (std::size_t index = 0; index < m_workers.size(); ++index)
        m_workers[index]->arguments = m_setup.arguments(m_outputs[index]);
    // Both stay for as long as any instance runs, whichever thread ends first.
    m_culprit.emplace(kGhostscriptCrashed);
    m_temporaryFolder.emplace(m_setup.temporaryFolder);
    m_running = static_cast<int>(m_workers.size());
    for (const auto& worker : m_workers)
        worker->thread = std::thread([this, &worker = *worker] { RunWorker(worker); });
    return static_cast<int>(m_workers.size());
}

void ConversionWorkers::RunWorker(Worker& worker) {
    const bool succeeded = worker.session->Run(worker.arguments, m_setup.temporaryFolder);
    {
        const std::lock_guard lock(m_signals.mutex);
        worker.succeeded = succeeded;
        worker.input.ReaderEnded();
        --m_running;
        // The first instance to fail is the one whose error counts: the
        // others fail because it stopped them.
        if (!succeeded && !m_signals.stopping) {
            m_failed = worker.index;
            m_signals.stopping = true;
        }
        WakeEveryone();
    }
}

bool ConversionWorkers::Send(int worker, std::string_view bytes) {
    std::unique_lock lock(m_signals.mutex);
    WorkerInput& input = m_workers.at(static_cast<std::size_t>(worker))->input;
    while (!bytes.empty()) {
        if (m_signals.stopping) return false;
        bytes.remove_prefix(input.Take(bytes));
        if (!bytes.empty() && !WaitForChange(lock)) return false;
    }
    // A job that streams in slower than the instances read never fills an
    // input; the observer still hears of it as the job comes.
    lock.unlock();
    AskObserver();
    lock.lock();
    return !m_signals.stopping;
}

int ConversionWorkers::NextWorker() {
    std::unique_lock lock(m_signals.mutex);
    for (;;) {
        if (m_signals.stopping) return -1;
        auto dealt = m_workers | std::views::filter([this](const auto& worker) {
                         return worker->index == 0 ||
                                worker->input.PagesPassed() < m_setup.mostPagesBesideTheFirst;
                     });
        const auto least = std::ranges::min_element(
            dealt, {}, [](const auto& worker) { return worker->input.Waiting(); });
        if ((*least)->input.RunningLow()) return (*least)->index;
        if (!WaitForChange(lock)) return -1;
    }
}

bool ConversionWorkers::WaitForChange(std::unique_lock<std::mutex>& lock) {
    m_signals.dealerWaiting = true;
    m_signals.changed.wait(lock);
    m_signals.dealerWaiting = false;
    lock.unlock();
    AskObserver();
    lock.lock();
    return !m_signals.stopping;
}

void ConversionWorkers::AskObserver() {
    if (!m_setup.progress) return;
    // An instance beside the first that was dealt anything first converted
    // a lead-in page, which is not the job's.
    int pages = 0;
    for (const auto& worker : m_workers) {
        const int finished = worker->input.PagesFinished();
        pages += worker->index > 0 && finished > 0 ? finished - 1 : finished;
    }
    if (!m_pace.Due(pages)) return;
    if (m_setup.progress->Continue(pages)) return;
    m_cancelled = true;
    StopAll();
}

void ConversionWorkers::StopAll() {
    const std::lock_guard lock(m_signals.mutex);
    m_signals.stopping = true;
    WakeEveryone();
}

void ConversionWorkers::WakeEveryone() {
    m_signals.changed.notify_all();
    for (const auto& worker : m_workers) worker->input.Wake();
}

bool ConversionWorkers::Finish() {
    std::unique_lock lock(m_signals.mutex);
    for (const auto& worker : m_workers) worker->input.Close();
    while (m_running > 0) WaitForChange(lock);
    const bool stopped = m_signals.stopping;
    lock.unlock();
    // The observer hears the last pages even when they came between two waits.
    if (!stopped) {
        m_pace.DueNow();
        AskObserver();
    }
    for (const auto& worker : m_workers) worker->thread.join();
    if (m_workers.empty() || m_cancelled || m_failed >= 0) return false;
    for (const auto& worker : m_workers)
        if (!worker->succeeded) return false;
    return true;
}

const GhostscriptSession* ConversionWorkers::Failed() const {
    return m_failed >= 0 ? m_workers[static_cast<std::size_t>(m_failed)]->session.get() : nullptr;
}
