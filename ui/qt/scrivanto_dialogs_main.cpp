// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto-dialogs`: the options dialog in job mode or settings-only mode,
// started by `scrivanto` with the same command line.
#include <cstdio>

#include "app/command_line.h"
#include "ui/qt/qt_front_end.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.action != CommandLine::Action::Run) return ExitCode(Answer(line));
    // Without a screen the toolkit would abort and the job would be lost
    // unexplained; the user learns how to convert without one instead.
    if (!QtFrontEnd::HasDisplay()) {
        std::fputs(
            "scrivanto: the options dialog needs a desktop session, and none was found "
            "(DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "scrivanto: to convert without one, use: scrivanto --output PATH < job\n",
            stderr);
        return ExitCode(ExitStatus::UsageError);
    }
    QtFrontEnd frontEnd(argv[0]);
    return ExitCode(RunWithDialogs(line.request, frontEnd));
}
