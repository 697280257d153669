// SPDX-License-Identifier: AGPL-3.0-or-later
// `scrivanto`: the command line, and headless conversions. Dialog runs go on
// in the helper `scrivanto-dialogs`, so a headless run never loads the
// toolkit; the agent is `scrivanto-agent` beside this program.
#include <cstdio>

#include "app/command_line.h"
#include "platform/folder_paths.h"
#include "platform/helper_programs.h"
#include "platform/known_folders.h"
#include "platform/program_handoff.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(argc, argv);
    const bool agent = line.action == CommandLine::Action::Agent;
    if (line.action != CommandLine::Action::Run && !agent) return ExitCode(Answer(line));
    if (!line.request.outputPath.empty()) return ExitCode(RunHeadless(line.request));

    ContinueInProgram(agent ? FolderOfPath(RunningProgramPath()) + "scrivanto-agent"
                            : HelperProgramPath("scrivanto-dialogs"),
                      argv);
    std::fprintf(stderr, "scrivanto: the %s cannot be started.\n",
                 agent ? "printer agent" : "options dialog");
    return ExitCode(ExitStatus::UsageError);
}
