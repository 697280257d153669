// SPDX-License-Identifier: AGPL-3.0-or-later
// Scrivanto.exe: headless conversions with --output. One program on Windows,
// where there is no toolkit to keep out of headless runs. The Win32 options
// dialog is not built yet, so a run without --output says so, as the Linux
// program does when its dialog program is missing.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const CommandLine line = ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
    if (line.action != CommandLine::Action::Run) return ExitCode(Answer(line));
    if (!line.request.outputPath.empty()) return ExitCode(RunHeadless(line.request));
    std::fprintf(stderr, "scrivanto: the options dialog cannot be started.\n");
    return ExitCode(ExitStatus::UsageError);
}
