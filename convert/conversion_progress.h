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
