// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/program_options.h"

namespace {

// Turns argv into a CommandLine and answers the command lines that need no run. ParseCommandLine
// walks the arguments once and hands each run option to ReadRunOption, which fills the request and
// steps over the value it used; the first complaint ends the walk through Refused. Answer then
// prints the help, the version or the complaint. It gives Done for Run and Agent as well, so a
// caller must look at the action to learn whether a run is still due.
constexpr const char* kUsage =
    "Usage: scrivanto [--output PATH] [--title TEXT] [--end-mark-fd N] [--single-instance]\n"
    "                 [--whole-jobs-only]\n"
    "Turns the PostScript print job on standard input into a PDF.\n"
    "\n"
    "  --output PATH  convert without any dialog; PATH is the PDF's path, or an\n"
    "                 existing folder in which the job's title names the file\n"
    "  --title TEXT   the job's title, used instead of the one the job names\n"
    "  --end-mark-fd N  the job is whole only when its starter writes one byte to\n"
    "                   descriptor N after it; otherwise the run ends as cancelled\n"
    "  --single-instance  convert with one Ghostscript instance, even a long job\n"
    "                 that the settings let several convert at once\n"
    "  --whole-jobs-only  with --output: a job that ends before its %%EOF line\n"
    "                 becomes no PDF (exit status 7) instead of one lacking pages\n"
    "  --agent        receive the jobs printed to the printer \"Scrivanto\" in this\n"
    "                 desktop session, and open the dialog for each\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Without --output the options dialog opens: with a job on standard input\n"
    "to create the PDF, otherwise to edit the settings.\n"
    "\n"
    "Exit status: 0 done, 1 conversion failed, 2 usage error, 3 no job,\n"
    "4 cancelled, 5 settings not saved, 6 PDF written from a job that ended\n"
    "before its end mark (pages may be missing), 7 no PDF of such a job\n"
    "(--whole-jobs-only).\n";

constexpr ProgramUsage kProgram{"scrivanto", kUsage};

// Nine digits at most, so the largest number accepted, 999999999, fits a 32-bit int and the later
// atoi cannot overflow. A sign, a space or a trailing letter is refused: "3" passes, "-1" and "3x"
// do not.
bool IsDescriptor(std::string_view text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the value of the option at argv[i] into the request, or says what
// is wrong with it; nothing when `argument` is not an option of a run.
std::optional<std::string> ReadRunOption(std::string_view argument, int& i, int argc, char** argv,
                                         ProgramRequest& request) {
    // Null when the option is the last argument. Whatever follows counts as the value, even if it
    // looks like an option: "--title --help" makes "--help" the title.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (argument == "--output") {
        if (value == nullptr || value[0] == '\0')
            return "--output needs the PDF's path or a folder";
        // The index is the caller's own, so stepping it here keeps the value from being read as
        // the next argument. For "--output a.pdf --title T" it goes from 1 to 2, and the loop's
        // step then lands on "--title" at 3.
        request.outputPath = argv[++i];
    } else if (argument == "--title") {
        // An empty title is accepted, unlike an empty path; the request then holds an empty
        // string, which differs from holding no title.
        if (value == nullptr) return "--title needs the job's title";
        request.jobTitle = argv[++i];
    } else if (argument == "--end-mark-fd") {
        if (value == nullptr) return "--end-mark-fd needs a descriptor number";
        if (!IsDescriptor(value))
            return "--end-mark-fd needs a descriptor number, not '" + std::string(value) + "'";
        request.endMarkFd = std::atoi(argv[++i]);
    } else if (argument == "--single-instance") {
        request.singleInstance = true;
    } else if (argument == "--whole-jobs-only") {
        request.wholeJobsOnly = true;
    } else {
        return UnknownArgument(argument);
    }
    return std::nullopt;
}

// Starts from a fresh CommandLine, so options read before the faulty one do not reach the caller.
CommandLine Refused(std::string complaint) {
    CommandLine line;
    line.action = CommandLine::Action::Invalid;
    line.complaint = std::move(complaint);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool agent = false;
    // Empty means no run option was seen, which works because no option name that ReadRunOption
    // accepts is empty.
    std::string firstRunOption;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Ends the walk at once, so only what stands before it can be refused: "--help
        // --end-mark-fd x" shows the help, while "--end-mark-fd x --help" is a usage error.
        if (argument == "--help" || argument == "--version") {
            line.action =
                argument == "--help" ? CommandLine::Action::Help : CommandLine::Action::Version;
            return line;
        }
        if (argument == "--agent") {
            // Only noted here; the clash with run options is judged after the loop, so it is found
            // in either order.
            agent = true;
            continue;
        }
        if (auto complaint = ReadRunOption(argument, i, argc, argv, line.request))
            return Refused(std::move(*complaint));
        if (firstRunOption.empty()) firstRunOption = argument;
    }
    // The agent runs no job of its own, so nothing about a run applies to it.
    if (agent && !firstRunOption.empty())
        return Refused("--agent cannot be combined with " + firstRunOption);
    if (agent) line.action = CommandLine::Action::Agent;
    return line;
}

ExitStatus Answer(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::Run:
        case CommandLine::Action::Agent:
            break;
        case CommandLine::Action::Help:
            ShowHelp(kProgram);
            break;
        case CommandLine::Action::Version:
            ShowVersion(kProgram);
            break;
        case CommandLine::Action::Invalid:
            RefuseCommandLine(kProgram, line.complaint);
            return ExitStatus::UsageError;
    }
    return ExitStatus::Done;
}
