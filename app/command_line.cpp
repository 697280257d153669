// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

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

bool IsDescriptor(std::string_view text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--agent" && argc == 2) {
            line.action = CommandLine::Action::Agent;
        } else if (argument == "--help") {
            line.action = CommandLine::Action::Help;
        } else if (argument == "--version") {
            line.action = CommandLine::Action::Version;
        } else if (argument == "--output" && hasValue && argv[i + 1][0] != '\0') {
            line.request.outputPath = argv[++i];
        } else if (argument == "--title" && hasValue) {
            line.request.jobTitle = argv[++i];
        } else if (argument == "--single-instance") {
            line.request.singleInstance = true;
        } else if (argument == "--whole-jobs-only") {
            line.request.wholeJobsOnly = true;
        } else if (argument == "--end-mark-fd" && hasValue && IsDescriptor(argv[i + 1])) {
            line.request.endMarkFd = std::atoi(argv[++i]);
        } else {
            line.action = CommandLine::Action::Invalid;
            line.invalidArgument = argument;
        }
        if (line.action != CommandLine::Action::Run) return line;
    }
    return line;
}

ExitStatus Answer(const CommandLine& line) {
    switch (line.action) {
        case CommandLine::Action::Run:
        case CommandLine::Action::Agent:
            break;
        case CommandLine::Action::Help:
            std::fputs(kUsage, stdout);
            break;
        case CommandLine::Action::Version:
            std::puts("scrivanto " SCRIVANTO_VERSION);
            break;
        case CommandLine::Action::Invalid:
            std::fprintf(stderr, "scrivanto: unknown or incomplete option '%s'\n",
                         line.invalidArgument.c_str());
            std::fputs(kUsage, stderr);
            return ExitStatus::UsageError;
    }
    return ExitStatus::Done;
}
