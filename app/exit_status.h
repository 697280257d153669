// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The exit status of every run of the program, whichever front end drove it.
enum class ExitStatus : int {
    Done = 0,                  // the PDF was written (settings-only mode: the settings were saved)
    ConversionFailed = 1,      // no PDF: Ghostscript, the file system or the target refused
    UsageError = 2,            // the command line was wrong, or the front end cannot run here
    NoJob = 3,                 // standard input held no job, or an empty one
    Cancelled = 4,             // the user closed the dialog or the save dialog without a PDF
    SettingsNotSaved = 5,      // everything else succeeded, but Settings.ini could not be written
    JobIncomplete = 6,         // the PDF was written from a job that ended before its end mark
    IncompleteJobRefused = 7,  // no PDF: the job ended before its end mark (--whole-jobs-only)
};

inline int ExitCode(ExitStatus status) {
    return static_cast<int>(status);
}
