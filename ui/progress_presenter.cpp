// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/progress_presenter.h"

#include <future>

#include "ui/dialog_templates.h"

namespace {

// Wakes the window's thread however Ghostscript's thread leaves.
class WakeOnExit {
public:
    explicit WakeOnExit(ProgressView& view) : m_view(view) {}
    WakeOnExit(const WakeOnExit&) = delete;
    WakeOnExit& operator=(const WakeOnExit&) = delete;
    ~WakeOnExit() { m_view.Wake(); }

private:
    ProgressView& m_view;
};

}  // namespace

// Resets what the last job left behind. A filled m_rules marks a job as running; without it Tend
// does nothing and Ghostscript runs on the caller's thread.
void ProgressPresenter::Begin(const std::string& title, int totalPages) {
    m_rules.emplace(title, totalPages, m_now());
    m_cancelRequested = false;
    m_pagesDone.store(0);
    m_stopAsked.store(false);
}

bool ProgressPresenter::Continue(int pagesDone) {
    // The view belongs to the window's thread, so here the count is only left for that thread to
    // show, and the answer is the stop it has asked for.
    if (m_ghostscriptElsewhere.load()) {
        m_pagesDone.store(pagesDone);
        return !m_stopAsked.load();
    }
    return Tend(pagesDone, false);
}

bool ProgressPresenter::Tend(int pagesDone, bool wait) {
    if (!m_rules) return true;
    const bool due = m_rules->RefreshDue(m_now());
    if (due && !m_open) {
        m_view.Open(*this);
        m_view.SetText(ctl::kProgressTitle, m_rules->TitleText());
        m_view.Show();
        m_open = true;
    }
    // After a cancel the window says so until the conversion has stopped.
    if (due && !m_cancelRequested)
        m_view.SetText(ctl::kProgressPages, m_rules->PagesText(pagesDone));
    // Without `wait` events are handled only when a refresh is due, and without blocking; with it
    // the thread sleeps here until something falls due.
    if (due || wait)
        m_view.HandleEvents(wait ? m_rules->WaitFrom(m_now()) : ProgressRules::Clock::duration{});
    return !m_cancelRequested;
}

// Only the first Cancel counts.
void ProgressPresenter::OnCommand(int commandId) {
    if (commandId != ctl::kCancel || m_cancelRequested) return;
    m_cancelRequested = true;
    m_view.SetText(ctl::kProgressPages, ProgressRules::CancellingText());
    m_view.Enable(ctl::kCancel, false);
}

bool ProgressPresenter::WhileGhostscriptRuns(const std::function<bool()>& ghostscript) {
    if (!m_rules) return ghostscript();
    m_ghostscriptElsewhere.store(true);
    std::future<bool> result = std::async(std::launch::async, [&] {
        const WakeOnExit wake(m_view);
        return ghostscript();
    });
    bool abandoned = false;
    // The zero timeout only polls; the sleeping is done inside Tend.
    while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (Tend(m_pagesDone.load(), true)) continue;
        m_stopAsked.store(true);
        // Repeated on each round after a cancel, which does not extend the grace, as the rules
        // keep the first time.
        m_rules->Cancelled(m_now());
        // Abandons once at most. Should m_abandon return, the loop still waits, because the other
        // thread uses `ghostscript` by reference.
        if (abandoned || !m_rules->GraceOver(m_now())) continue;
        abandoned = true;
        m_abandon();
    }
    m_ghostscriptElsewhere.store(false);
    // An exception thrown by `ghostscript` on its thread is thrown again here.
    return result.get();
}

void ProgressPresenter::End() {
    if (m_open) m_view.Close();
    m_open = false;
    m_rules.reset();
}
