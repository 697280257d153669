// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// Who watches a conversion while Ghostscript works: a progress window in an
// interactive run. Called on the converting thread, often (every few
// hundred lines of the job), so an observer keeps each call cheap.
class ConversionProgress {
public:
    virtual ~ConversionProgress() = default;

    // Ghostscript is about to start on the document called `title`;
    // `totalPages` is 0 when the job does not say how many pages it has.
    virtual void Begin(const std::string& title, int totalPages) = 0;
    // `pagesDone` pages have reached Ghostscript so far; while a finished PDF
    // is rewritten (encrypted), the count stays. False asks the run
    // to stop: the partial PDF is then removed and the run ends cancelled.
    virtual bool Continue(int pagesDone) = 0;
    // Runs `ghostscript`, the part of the conversion that may never come
    // back to Continue (a job that loops without reading), and returns what
    // it returned. An observer may run it on a thread of its own, so that
    // Continue is then called from there.
    virtual bool WhileGhostscriptRuns(const std::function<bool()>& ghostscript) {
        return ghostscript();
    }
    // The conversion has finished (Ghostscript and any rewrite after it),
    // whichever way.
    virtual void End() = 0;
};

// When an observer is next due to hear of the pages: at every new page, and
// otherwise every so many calls, which keeps a window alive on pages without
// markers at no cost.
class ProgressPace {
public:
    bool Due(int pages) {
        if (pages == m_pagesTold && ++m_callsSinceTold < kCallsBetweenChecks) return false;
        m_pagesTold = pages;
        m_callsSinceTold = 0;
        return true;
    }
    // The next call is due whatever the pages.
    void DueNow() { m_callsSinceTold = kCallsBetweenChecks; }

private:
    static constexpr unsigned kCallsBetweenChecks = 256;
    int m_pagesTold = 0;
    unsigned m_callsSinceTold = 0;
};
