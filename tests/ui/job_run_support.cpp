// SPDX-License-Identifier: AGPL-3.0-or-later
#include "job_run_support.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/program_run.h"
#include "ui/qt/qt_front_end.h"

// Turns the current process into a print job and then runs the dialogs in it. The environment and
// standard input belong to the whole process, so the preparation has to succeed before the dialog
// program starts.
bool PrepareJobRun(const QString& home, const QString& jobPath) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    const int job = ::open(jobPath.toLocal8Bit().constData(), O_RDONLY);
    if (job < 0 || ::dup2(job, STDIN_FILENO) != STDIN_FILENO) return false;
    ::close(job);
    return true;
}

ExitStatus RunDialogProgram() {
    char programName[] = "scrivanto-dialogs";
    QtFrontEnd frontEnd(programName);
    return RunWithDialogs({}, frontEnd);
}
