// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto-dialogs`: the options dialog in job mode or settings-only mode,
// started by `scrivanto` with the same command line.
#include "app/command_line.h"
#include "ui/qt/qt_front_end.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.action != CommandLine::Action::Run) return ExitCode(Answer(line));
    QtFrontEnd frontEnd(argc, argv);
    return ExitCode(RunWithDialogs(line.request, frontEnd));
}
