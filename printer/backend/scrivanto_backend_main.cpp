// SPDX-License-Identifier: AGPL-3.0-or-later
// The CUPS backend of the printer "Scrivanto": it hands each job to the
// Scrivanto agent in its user's session. CUPS runs it as root (mode 0700)
// only so that it can become the job's user before it reads anything.
#include <cups/backend.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/program_options.h"
#include "printer/backend/act_as_user.h"
#include "printer/backend/crash_guard.h"
#include "printer/backend/job_delivery.h"
#include "printer/backend/proven_user.h"

namespace {

constexpr const char* kUsage =
    "Usage: scrivanto job-id user title copies options [file]\n"
    "The CUPS backend of the printer \"Scrivanto\": CUPS runs it, as root, to hand\n"
    "each job to its user's Scrivanto. Without arguments it names its device.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

constexpr ProgramUsage kProgram{"scrivanto (CUPS backend)", kUsage};

// The scheduler names the class when the job came through one; a failed
// job there must end for good instead of moving on to the next member.
const bool g_throughClass = std::getenv("CLASS") != nullptr;

int Report(const BackendResult& result) {
    return ReportToScheduler(result, g_throughClass);
}

int Deliver(int argc, char** argv) {
    EndJobOnTerminate();
    ::umask(077);
    // A file CUPS names lies in its own spool, which the user may not read:
    // it is opened now and read only as the user.
    UniqueFd file;
    if (argc == 7) {
        file = UniqueFd(::open(argv[6], O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!file.IsValid()) return Report(Failure("Cannot open the print file."));
    }
    // Messages below speak of "the job's user"; who that is, only the
    // scheduler's log tells.
    LogDetail("The job's user is \"" + std::string(argv[2]) + "\".");
    // Before the name decides whose the job is. Cancelled, not failed: CUPS
    // retries a failed job of a class on its other queues, which refuse it
    // alike, for ever.
    if (auto why = WhyTheJobsUserIsUnproven()) {
        return Report(
            {"ERROR: The job's user could not be proven: " + *why + ". The job was not delivered.",
             CUPS_BACKEND_CANCEL});
    }
    return Report(DeliverAsUser(argv[2], [&](const JobUser& user, const std::string& configPath) {
        JobInput input(std::move(file));
        return DeliverJob(user, argv[3], argv[1], input, configPath);
    }));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1) {
        std::puts("direct scrivanto:/ \"Scrivanto\" \"Scrivanto PDF printer\"");
        return CUPS_BACKEND_OK;
    }
    // The scheduler never runs a backend with one argument: a person does.
    if (argc == 2) {
        if (auto answer = AnswerHelpOrVersion(kProgram, argv[1])) return *answer;
        return RefuseCommandLine(kProgram, UnknownArgument(argv[1]));
    }
    if (argc != 6 && argc != 7) {
        std::fputs(kUsage, stderr);
        return CUPS_BACKEND_FAILED;
    }
    ::signal(SIGPIPE, SIG_IGN);
    return DeliverGuarded([&] { return Deliver(argc, argv); }, g_throughClass);
}
