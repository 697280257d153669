// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/progress_presenter.h"

void ProgressPresenter::Begin(const std::string& title, int totalPages) {
    m_rules.emplace(title, totalPages, m_now());
}

bool ProgressPresenter::Continue(int pagesDone) {
    if (!m_rules || !m_rules->RefreshDue(m_now())) return !(m_open && m_view.CancelRequested());
    if (!m_open) {
        m_view.Open(m_rules->TitleText());
        m_open = true;
    }
    // After a cancel the window says so until the conversion has stopped.
    if (!m_view.CancelRequested()) m_view.ShowPages(m_rules->PagesText(pagesDone));
    m_view.HandleEvents();
    return !m_view.CancelRequested();
}

void ProgressPresenter::End() {
    if (m_open) m_view.Close();
    m_open = false;
    m_rules.reset();
}
