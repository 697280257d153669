// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How every Scrivanto program answers its command line in the same way:
// --help and --version on standard output with status 0, a wrong command
// line named on standard error, followed by the usage, with status 2.
struct ProgramUsage {
    const char* name;   // the program's name, which starts each of its messages
    const char* usage;  // the help text, beginning with "Usage: "
};

inline constexpr int kUsageErrorStatus = 2;

void ShowHelp(const ProgramUsage& program);
// "NAME VERSION", the product's version.
void ShowVersion(const ProgramUsage& program);

// The status to exit with when `argument` is --help or --version, which
// this prints; nothing for any other argument.
std::optional<int> AnswerHelpOrVersion(const ProgramUsage& program, std::string_view argument);

// Says what is wrong ("unknown option --frob") and how the program is used;
// returns the status to exit with.
int RefuseCommandLine(const ProgramUsage& program, const std::string& complaint);

// The complaint about an argument nobody asked for: an unknown option, or
// a word where none belongs.
std::string UnknownArgument(std::string_view argument);
