// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "app/exit_status.h"
#include "app/front_end.h"

// What the command line asks of one run.
struct ProgramRequest {
    // Convert without any dialog to this file, or into this existing folder.
    std::string outputPath;
    // The job's title as the printing system gave it, before the job's own.
    std::optional<std::string> jobTitle;
    // The read end of the starter's end-mark pipe: the job counts as whole
    // only when a byte arrives there after it.
    std::optional<int> endMarkFd;
    // Convert in one Ghostscript instance whatever the settings say.
    bool singleInstance = false;
    // A job that ends before its end mark becomes no PDF.
    bool wholeJobsOnly = false;
};

// The whole life of the program, written once for every front end: start-up
// (folders, settings), the mode, the conversion, the settings at exit and
// the exit status.

// Converts the job on standard input to `request.outputPath` without any
// dialog. Reasons for failure go to standard error; the settings are read
// but never written, and no after-finish action runs.
ExitStatus RunHeadless(const ProgramRequest& request);

// Runs the options dialog of `frontEnd` in job mode or settings-only mode
// and writes the settings when it has closed.
ExitStatus RunWithDialogs(const ProgramRequest& request, FrontEnd& frontEnd);
