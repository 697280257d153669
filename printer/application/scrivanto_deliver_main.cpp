// SPDX-License-Identifier: AGPL-3.0-or-later
// The printer application's delivery: started as root for each document
// whose user the application has proven, it becomes that user and converts
// the document into the user's documents folder, within the limits of the
// system's printer settings, as the CUPS backend does for a print server.
// It speaks to the application as a CUPS backend speaks to the scheduler.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <string>

#include "platform/program_options.h"
#include "printer/backend/act_as_user.h"
#include "printer/backend/server_conversion.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivanto-deliver user title file\n"
    "Converts one document of the Scrivanto printer application for its user;\n"
    "only the printer application runs it, as root.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

constexpr ProgramUsage kProgram{"scrivanto-deliver", kUsage};

BackendResult Deliver(const std::string& userName, const std::string& title,
                      const std::string& path) {
    // The spool's file is the application's: opened now, read as the user.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!file.IsValid()) return Failure("Cannot open the print file.");
    LogDetail("The job's user is \"" + userName + "\".");
    return DeliverAsUser(userName, [&](const JobUser& user, const std::string& configPath) {
        JobInput input(std::move(file));
        if (!input.HasData()) return JobCutShort() ? CutShort() : EmptyJob();
        return ConvertWithoutDialog(user, ReadPrinterConfig(configPath, SCRIVANTO_PROGRAM), input,
                                    title);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        if (auto answer = AnswerHelpOrVersion(kProgram, argv[1])) return *answer;
        return RefuseCommandLine(kProgram, UnknownArgument(argv[1]));
    }
    if (argc != 4) return RefuseCommandLine(kProgram, "it takes three arguments");
    ::signal(SIGPIPE, SIG_IGN);
    EndJobOnTerminate();
    ::umask(077);
    return ReportToScheduler(Deliver(argv[1], argv[2], argv[3]), false);
}
