// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

// What the progress window shows while a job converts, and when: it appears
// only once a conversion has run for kShowAfter, so short jobs never flash
// a window, and it is redrawn at most every kRefreshEvery. After a cancel,
// Ghostscript has kCancelGrace to stop; a job that loops without reading
// never comes back to be told, so then the run is ended without it.
class ProgressRules {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kShowAfter{500};
    static constexpr std::chrono::milliseconds kRefreshEvery{40};
    static constexpr std::chrono::milliseconds kCancelGrace{2000};

    ProgressRules(std::string title, int totalPages, Clock::time_point start)
        : m_title(std::move(title)), m_totalPages(totalPages), m_start(start) {}

    // True when the window should be shown or redrawn at `now`; the first
    // true makes it visible, and each true starts the next refresh interval.
    bool RefreshDue(Clock::time_point now);
    bool Visible() const { return m_visible; }

    // The user cancelled at `now`; only the first cancel counts.
    void Cancelled(Clock::time_point now);
    // True once Ghostscript has had its grace after a cancel and not stopped.
    bool GraceOver(Clock::time_point now) const;
    // How long a window may wait for the user at `now` before something
    // falls due: the window's first showing, its next refresh, or the end
    // of the grace.
    Clock::duration WaitFrom(Clock::time_point now) const;

    // The window's texts.
    std::string TitleText() const;
    std::string PagesText(int pagesDone) const;
    // In place of the pages once the user has cancelled, until the
    // conversion has stopped.
    static std::string CancellingText() { return "Cancelling\u2026"; }

private:
    std::string m_title;
    int m_totalPages;
    Clock::time_point m_start;
    Clock::time_point m_lastRefresh{};
    bool m_visible = false;
    std::optional<Clock::time_point> m_cancelledAt;
};
