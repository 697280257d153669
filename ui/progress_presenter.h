// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "convert/conversion_progress.h"
#include "ui/command_target.h"
#include "ui/progress_rules.h"

// What a toolkit's progress window does for the presenter: the window of
// ProgressWindowTemplate(), made when it is first opened and gone when it is
// closed. It only shows what it is told and forwards the user's Cancel. All
// but Wake are called on the window's own thread.
class ProgressView {
public:
    // Makes the window, still hidden. Its Cancel button, Escape and its
    // close box each reach `target` as ctl::kCancel, from within
    // HandleEvents.
    virtual void Open(CommandTarget& target) = 0;
    // Shows it, in front.
    virtual void Show() = 0;
    // A control's text, by template id.
    virtual void SetText(int id, const std::string& text) = 0;
    virtual void Enable(int id, bool enabled) = 0;
    // Lets the window handle what happened to it meanwhile (drawing, the
    // user's clicks), first waiting up to `longest` for something to happen
    // or for Wake.
    virtual void HandleEvents(ProgressRules::Clock::duration longest) = 0;
    // From any thread: ends the wait of HandleEvents, now or, when it is not
    // waiting, the next time it does.
    virtual void Wake() = 0;
    virtual void Close() = 0;

protected:
    ~ProgressView() = default;
};

// Feeds a progress window from a running conversion: opens it once the rules
// say so, gives it the pages at the rules' pace, and stops the conversion
// when the user cancels. While Ghostscript runs it works on a thread of its
// own and the window's thread waits for the user, so a job that never reads
// again still leaves a window that answers; one that does not stop within
// the rules' grace after a cancel is abandoned. After a cancel the window
// says so and offers Cancel no more. The same for every toolkit.
class ProgressPresenter : public ConversionProgress, public CommandTarget {
public:
    using Now = std::function<ProgressRules::Clock::time_point()>;
    // Ends the run at once as cancelled, taking what it made with it (in the
    // program it never returns).
    using Abandon = std::function<void()>;

    ProgressPresenter(ProgressView& view, Abandon abandon, Now now = &ProgressRules::Clock::now)
        : m_view(view), m_abandon(std::move(abandon)), m_now(std::move(now)) {}

    void Begin(const std::string& title, int totalPages) override;
    bool Continue(int pagesDone) override;
    bool WhileGhostscriptRuns(const std::function<bool()>& ghostscript) override;
    void End() override;
    // The window's Cancel.
    void OnCommand(int commandId) override;

private:
    // On the window's thread: shows the window and its pages when due and
    // lets it handle its events, waiting for the user when `wait` says so.
    // False once the user has cancelled.
    bool Tend(int pagesDone, bool wait);

    ProgressView& m_view;
    Abandon m_abandon;
    Now m_now;
    std::optional<ProgressRules> m_rules;
    bool m_open = false;
    bool m_cancelRequested = false;
    // While Ghostscript runs on its own thread: the pages it told of, and
    // the answer it gets.
    std::atomic<bool> m_ghostscriptElsewhere{false};
    std::atomic<int> m_pagesDone{0};
    std::atomic<bool> m_stopAsked{false};
};
