// SPDX-License-Identifier: AGPL-3.0-or-later
// Scrivanto.exe: the options dialog in job mode or settings-only mode, or a
// conversion without any window with --output. One program on Windows,
// where there is no toolkit to keep out of headless runs.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/program_arguments.h"
#include "ui/win32/win32_front_end.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = ProgramArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const CommandLine line = ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
    if (line.action != CommandLine::Action::Run) return ExitCode(Answer(line));
    if (!line.request.outputPath.empty()) return ExitCode(RunHeadless(line.request));
    Win32FrontEnd frontEnd;
    return ExitCode(RunWithDialogs(line.request, frontEnd));
}
