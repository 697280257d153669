// SPDX-License-Identifier: AGPL-3.0-or-later
// The presenter while Ghostscript runs on a thread of its own, on a fake
// clock: time passes only while the window waits, by as much as the
// presenter asked it to wait. A job that reads moves in lock-step with the
// window, so the clock never outruns it; a job that loops without reading
// moves not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/dialog_templates.h"
#include "ui/progress_presenter.h"

namespace {

using namespace std::chrono_literals;
using Clock = ProgressRules::Clock;

// One step of the job for each wait of the window.
class LockStep {
public:
    // The window's side: false once the job is gone, when no time passes.
    bool StepAndWait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_given;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_taken == m_given || m_gone; });
        return !m_gone;
    }
    // The job's side.
    void AwaitStep() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_taken < m_given; });
        ++m_taken;
        m_changed.notify_all();
    }
    void Gone() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_gone = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_given = 0;
    long m_taken = 0;
    bool m_gone = false;
};

enum class Job {
    Quick,    // done before the window is due
    Reading,  // tells of a page at every step and stops when told
    Endless,  // loops without reading: never asks, never stops by itself
};

constexpr int kPages = 200;

class FakeWindow : public ProgressView {
public:
    FakeWindow(Job job, std::optional<Clock::duration> cancelAt)
        : m_job(job), m_cancelAt(cancelAt) {}

    void Open(CommandTarget& target) override {
        opened = true;
        m_target = &target;
    }
    void SetText(int id, const std::string& text) override {
        if (id == ctl::kProgressPages) shown.push_back(text);
    }
    void Show() override {}
    void Enable(int, bool) override {}
    void HandleEvents(Clock::duration longest) override {
        if (m_job != Job::Endless && !step.StepAndWait()) return;
        now += longest;
        if (opened && m_cancelAt && now - Clock::time_point{} >= *m_cancelAt && !cancelled) {
            cancelled = true;
            cancelledAt = now;
            m_target->OnCommand(ctl::kCancel);
        }
        // A presenter that never gives up would hold the test for ever.
        if (now - Clock::time_point{} > 60s || ++m_waits > 100000) endlessMayEnd = true;
    }
    void Wake() override { ++wakes; }
    void Close() override {}

    Clock::time_point now{};
    LockStep step;
    bool opened = false;
    bool cancelled = false;
    Clock::time_point cancelledAt{};
    std::vector<std::string> shown;
    std::atomic<int> wakes{0};
    std::atomic<bool> endlessMayEnd{false};

private:
    Job m_job;
    std::optional<Clock::duration> m_cancelAt;
    CommandTarget* m_target = nullptr;
    long m_waits = 0;
};

bool RunJob(Job job, ConversionProgress& progress, FakeWindow& window) {
    switch (job) {
        case Job::Quick:
            break;
        case Job::Reading:
            for (int page = 1; page <= kPages; ++page) {
                if (!progress.Continue(page)) {
                    window.step.Gone();
                    return false;
                }
                window.step.AwaitStep();
            }
            break;
        case Job::Endless:
            while (!window.endlessMayEnd) std::this_thread::yield();
            return false;
    }
    window.step.Gone();
    return true;
}

struct Case {
    const char* name;
    Job job;
    std::optional<Clock::duration> cancelAt;
    // Expected:
    std::optional<Clock::duration> abandonedAfterCancel;
    bool opened;
    bool result;
    bool pagesShown;
};

const Case kCases[] = {
    {"quick job", Job::Quick, std::nullopt, std::nullopt, false, true, false},
    {"reading job", Job::Reading, std::nullopt, std::nullopt, true, true, true},
    {"reading job cancelled", Job::Reading, 1s, std::nullopt, true, false, true},
    {"endless job cancelled", Job::Endless, 1s, ProgressRules::kCancelGrace, true, false, false},
    {"endless job cancelled as the window shows", Job::Endless, 500ms, ProgressRules::kCancelGrace,
     true, false, false},
};

TEST(ProgressPresenterThreads, WindowAnswersWhileGhostscriptRunsAndAnEndlessJobIsAbandoned) {
    for (const Case& row : kCases) {
        SCOPED_TRACE(row.name);
        FakeWindow window(row.job, row.cancelAt);
        std::optional<Clock::time_point> abandonedAt;
        ProgressPresenter presenter(
            window,
            [&] {
                abandonedAt = window.now;
                window.endlessMayEnd = true;
            },
            [&] { return window.now; });

        presenter.Begin("Отчёты 2026", kPages);
        const bool result =
            presenter.WhileGhostscriptRuns([&] { return RunJob(row.job, presenter, window); });
        presenter.End();

        EXPECT_EQ(result, row.result);
        EXPECT_EQ(window.opened, row.opened);
        EXPECT_EQ(window.cancelled, row.cancelAt.has_value());
        const bool pagesShown = std::ranges::any_of(window.shown, [](const std::string& text) {
            return text.ends_with(" of 200 pages converted") && !text.starts_with("0 ");
        });
        EXPECT_EQ(pagesShown, row.pagesShown);
        ASSERT_EQ(abandonedAt.has_value(), row.abandonedAfterCancel.has_value());
        if (abandonedAt) {
            EXPECT_EQ(*abandonedAt - window.cancelledAt, *row.abandonedAfterCancel);
        }
        EXPECT_GE(window.wakes.load(), 1);
    }
}

}  // namespace
