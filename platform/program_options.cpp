// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/program_options.h"

#include <cstdio>

// Prints the replies programs share and hands back a status instead of exiting, so the caller must
// end the program with it.
void ShowHelp(const ProgramUsage& program) {
    std::fputs(program.usage, stdout);
}

void ShowVersion(const ProgramUsage& program) {
    std::printf("%s %s\n", program.name, SCRIVANTO_VERSION);
}

std::optional<int> AnswerHelpOrVersion(const ProgramUsage& program, std::string_view argument) {
    if (argument == "--help") {
        ShowHelp(program);
    } else if (argument == "--version") {
        ShowVersion(program);
    } else {
        // No value differs from status 0: it tells the caller to handle the argument itself.
        return std::nullopt;
    }
    return 0;
}

int RefuseCommandLine(const ProgramUsage& program, const std::string& complaint) {
    std::fprintf(stderr, "%s: %s\n", program.name, complaint.c_str());
    std::fputs(program.usage, stderr);
    return kUsageErrorStatus;
}

std::string UnknownArgument(std::string_view argument) {
    if (argument.starts_with("-")) return "unknown option " + std::string(argument);
    // A lone "-" was already taken as an option above; an empty argument ends up here, as ''.
    return "unexpected argument '" + std::string(argument) + "'";
}
