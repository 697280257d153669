// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto`: the command line, and headless conversions. Dialog runs go on
// in `scrivanto-dialogs` beside it, so a headless run never loads the toolkit.
#include <cstdio>

#include "app/command_line.h"
#include "convert/folder_paths.h"
#include "platform/known_folders.h"
#include "platform/program_handoff.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.action != CommandLine::Action::Run) return ExitCode(Answer(line));
    if (!line.request.outputPath.empty()) return ExitCode(RunHeadless(line.request));

    ContinueInProgram(FolderOfPath(RunningProgramPath()) + "scrivanto-dialogs", argv);
    std::fprintf(stderr, "scrivanto: the options dialog cannot be started.\n");
    return ExitCode(ExitStatus::UsageError);
}
