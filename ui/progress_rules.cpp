// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/progress_rules.h"

#include <algorithm>

// Decides when a progress window appears, refreshes and gives up on a cancelled job, and words its
// texts. It reads no clock: callers pass in the time. RefreshDue and Cancelled record moments,
// from which GraceOver and WaitFrom calculate without changing anything.
bool ProgressRules::RefreshDue(Clock::time_point now) {
    if (!m_visible) {
        if (now - m_start < kShowAfter) return false;
        m_visible = true;
    } else if (now - m_lastRefresh < kRefreshEvery) {
        return false;
    }
    m_lastRefresh = now;
    return true;
}

void ProgressRules::Cancelled(Clock::time_point now) {
    if (!m_cancelledAt) m_cancelledAt = now;
}

bool ProgressRules::GraceOver(Clock::time_point now) const {
    return m_cancelledAt && now - *m_cancelledAt >= kCancelGrace;
}

ProgressRules::Clock::duration ProgressRules::WaitFrom(Clock::time_point now) const {
    Clock::time_point due = m_visible ? m_lastRefresh + kRefreshEvery : m_start + kShowAfter;
    if (m_cancelledAt) due = std::min(due, *m_cancelledAt + kCancelGrace);
    // A moment already past gives zero, not a negative wait: with the last refresh at 600 ms and
    // now at 650, the next was due at 640.
    return std::max(due - now, Clock::duration::zero());
}

std::string ProgressRules::TitleText() const {
    return m_title.empty() ? std::string("Creating the PDF")
                           : "Creating \u201c" + m_title + "\u201d";
}

std::string ProgressRules::PagesText(int pagesDone) const {
    // A job that says fewer pages than it has is shown as counted, not as
    // "12 of 10".
    if (m_totalPages > 0 && pagesDone <= m_totalPages)
        return std::to_string(pagesDone) + " of " + std::to_string(m_totalPages) +
               " pages converted";
    return std::to_string(pagesDone) + (pagesDone == 1 ? " page" : " pages") + " converted";
}
