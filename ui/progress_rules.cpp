// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/progress_rules.h"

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
