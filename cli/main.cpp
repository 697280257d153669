// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto`: the command line, and headless conversions. Dialog runs go on
// in `scrivanto-dialogs` beside it, so a headless run never loads the toolkit.
#include <cstdio>

#include "app/command_line.h"
#include "platform/folder_paths.h"
#include "platform/known_folders.h"
#include "platform/program_handoff.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    const bool agent = line.action == CommandLine::Action::Agent;
    if (line.action != CommandLine::Action::Run && !agent) return ExitCode(Answer(line));
    if (!line.request.outputPath.empty()) return ExitCode(RunHeadless(line.request));

    // The agent and the dialogs are programs of their own beside this one.
    ContinueInProgram(
        FolderOfPath(RunningProgramPath()) + (agent ? "scrivanto-agent" : "scrivanto-dialogs"),
        argv);
    std::fprintf(stderr, "scrivanto: the %s cannot be started.\n",
                 agent ? "printer agent" : "options dialog");
    return ExitCode(ExitStatus::UsageError);
}
