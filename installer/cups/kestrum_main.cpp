// SPDX-License-Identifier: AGPL-3.0-or-later
// kestrum installs, tests for and removes the printer "Scrivanto" on the
// running CUPS scheduler, through CUPS's own requests. Run it as root.
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "installer/cups/cups_queues.h"
#include "installer/cups/ppd_file.h"
#include "installer/cups/setup_steps.h"
#include "platform/program_options.h"

namespace {

constexpr const char* kPrinterName = "Scrivanto";
constexpr const char* kDeviceUri = "scrivanto:/";

// status's exit code when it cannot tell, as 1 means "not installed".
constexpr int kSchedulerNotRunning = 3;

constexpr const char* kUsage =
    "Usage: kestrum install [--server] [--ppd FILE] | status | remove | --help | --version\n"
    "Installs, tests for or removes the printer \"Scrivanto\" (run as root).\n"
    "\n"
    "  install   creates the queue (local use only, enabled, accepting jobs,\n"
    "            with the policy \"authenticated\": the scheduler proves who\n"
    "            prints, so nobody can print under another user's name)\n"
    "  --server  makes \"Scrivanto\" a class of one queue per processor, so a\n"
    "            print server converts that many jobs at once\n"
    "  --ppd     the PPD to install (default: " SCRIVANTO_PPD
    ")\n"
    "  status    exits 0 when the printer is installed, 1 when not, 3 when the\n"
    "            CUPS scheduler is not running\n"
    "  remove    removes the printer and everything install made\n"
    "  --help    show this help and exit\n"
    "  --version show the version and exit\n";

constexpr ProgramUsage kProgram{"kestrum", kUsage};

int Failed(const std::string& step, const std::string& reason) {
    ReportFailure(step, reason);
    return 1;
}

int Refuse(const std::string& complaint) {
    return RefuseCommandLine(kProgram, complaint);
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string Kind(bool isClass) {
    return isClass ? "the class " : "the queue ";
}

// The steps that make one queue, and, unless it was there before, the one
// that takes it away again.
void AddQueueSteps(const SchedulerConnection& cups, const std::string& name, bool isClass,
                   const std::function<CupsError()>& create, bool existed,
                   std::vector<SetupStep>& steps) {
    const std::string kind = Kind(isClass);
    std::function<void()> undo;
    if (!existed) undo = [&cups, name, isClass] { DeleteQueue(cups, name, isClass); };
    steps.push_back({"adding " + kind + Quoted(name), create, undo});
    steps.push_back({"making the scheduler prove who prints to " + kind + Quoted(name),
                     [&cups, name, isClass] { return RequireAuthentication(cups, name, isClass); },
                     {}});
    steps.push_back({"enabling " + kind + Quoted(name),
                     [&cups, name, isClass] { return EnableQueue(cups, name, isClass); },
                     {}});
    steps.push_back({"letting " + kind + Quoted(name) + " accept jobs",
                     [&cups, name, isClass] { return AcceptJobs(cups, name, isClass); },
                     {}});
}

// The steps that make the printer: one queue, or with `server` a class of
// one queue per processor. `nameTaken` says that a queue of that setting
// is there already and no undo may take it away.
std::vector<SetupStep> InstallSteps(const SchedulerConnection& cups, const std::string& ppd,
                                    bool server, bool nameTaken) {
    std::vector<SetupStep> steps;
    const auto queue = [&cups, ppd](const std::string& name) {
        return [&cups, name, ppd] { return AddQueue(cups, name, kDeviceUri, ppd); };
    };
    if (!server) {
        AddQueueSteps(cups, kPrinterName, false, queue(kPrinterName), nameTaken, steps);
        return steps;
    }
    // CUPS hands a queue one job at a time; a class spreads its jobs over
    // its queues, so one queue per processor keeps every processor busy.
    std::vector<std::string> members;
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 1; i <= (processors > 0 ? processors : 1); ++i)
        members.push_back(std::string(kPrinterName) + "-" + std::to_string(i));
    for (const std::string& member : members) {
        QueueInfo memberInfo;
        QueryQueue(cups, member, memberInfo);
        AddQueueSteps(cups, member, false, queue(member), memberInfo.exists, steps);
    }
    AddQueueSteps(
        cups, kPrinterName, true,
        [&cups, members] { return AddClass(cups, kPrinterName, members); }, nameTaken, steps);
    return steps;
}

// The printer's queue or class as `info` found it, then a class's queues.
std::vector<std::pair<std::string, bool>> QueuesOf(const QueueInfo& info) {
    std::vector<std::pair<std::string, bool>> queues{{kPrinterName, info.isClass}};
    for (const std::string& member : info.members) queues.push_back({member, false});
    return queues;
}

// Deleting a queue cancels its jobs, held ones too: a user's job waiting
// for the dialog would be lost by a change of setting.
SetupStep NoUnfinishedJobsStep(const SchedulerConnection& cups, const QueueInfo& info) {
    return {"replacing the other setting of " + Quoted(kPrinterName),
            [&cups, queues = QueuesOf(info)]() -> CupsError {
                for (const auto& [name, isClass] : queues) {
                    int count = 0;
                    if (CupsError error = CountUnfinishedJobs(cups, name, count)) return error;
                    if (count > 0)
                        return std::to_string(count) + " job(s) of " + Kind(isClass) +
                               Quoted(name) +
                               " have not ended and would be lost (see lpstat -o); "
                               "install again once they have ended or were cancelled";
                }
                return std::nullopt;
            },
            {}};
}

// The steps that delete the printer as `info` found it: the queue, or the
// class and then its queues. `undo` goes with the first.
std::vector<SetupStep> DeleteSteps(const SchedulerConnection& cups, const QueueInfo& info,
                                   const std::function<void()>& undo) {
    std::vector<SetupStep> steps;
    for (const auto& [name, isClass] : QueuesOf(info)) {
        steps.push_back({"deleting " + Kind(isClass) + Quoted(name),
                         [&cups, name, isClass] { return DeleteQueue(cups, name, isClass); },
                         steps.empty() ? undo : std::function<void()>()});
    }
    return steps;
}

void Append(std::vector<SetupStep>& steps, std::vector<SetupStep> more) {
    steps.insert(steps.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
}

int Install(const SchedulerConnection& cups, const std::string& ppd, bool server) {
    if (auto problem = WhyNotAPpd(ppd)) return Failed("reading the PPD " + ppd, *problem);
    QueueInfo existing;
    if (CupsError error = QueryQueue(cups, kPrinterName, existing))
        return Failed("asking for the printer " + Quoted(kPrinterName), *error);
    std::vector<SetupStep> steps;
    // The other setting gives way to this one; should a later step fail,
    // it is made again as kestrum makes it.
    const bool otherSetting = existing.exists && existing.isClass != server;
    if (otherSetting) {
        const bool wasServer = existing.isClass;
        steps.push_back(NoUnfinishedJobsStep(cups, existing));
        Append(steps, DeleteSteps(cups, existing, [&cups, ppd, wasServer] {
                   RunSetupSteps(InstallSteps(cups, ppd, wasServer, false));
               }));
    }
    Append(steps, InstallSteps(cups, ppd, server, existing.exists && !otherSetting));
    return RunSetupSteps(steps) ? 0 : 1;
}

int Status(const SchedulerConnection& cups) {
    QueueInfo info;
    if (CupsError error = QueryQueue(cups, kPrinterName, info))
        return Failed("asking for the printer " + Quoted(kPrinterName), *error);
    std::printf("The printer \"%s\" is %s.\n", kPrinterName,
                info.exists ? "installed" : "not installed");
    return info.exists ? 0 : 1;
}

int Remove(const SchedulerConnection& cups) {
    QueueInfo info;
    if (CupsError error = QueryQueue(cups, kPrinterName, info))
        return Failed("asking for the printer " + Quoted(kPrinterName), *error);
    if (!info.exists) return 0;
    // A failed deletion ends the removal; what was deleted before stays
    // deleted, as the removal was asked for.
    for (const SetupStep& step : DeleteSteps(cups, info, {})) {
        if (CupsError error = step.run()) return Failed(step.name, *error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Refuse("a command is missing: install, status or remove");
    if (auto answer = AnswerHelpOrVersion(kProgram, argv[1])) return *answer;
    const std::string command = argv[1];
    if (command != "install" && command != "status" && command != "remove")
        return Refuse(command.starts_with("-") ? UnknownArgument(command)
                                               : "unknown command " + command);
    std::string ppd = SCRIVANTO_PPD;
    bool server = false;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (auto answer = AnswerHelpOrVersion(kProgram, option)) return *answer;
        const bool installOption = option == "--server" || option == "--ppd";
        if (installOption && command != "install")
            return Refuse(option + " goes with install only");
        if (option == "--server") {
            server = true;
        } else if (option == "--ppd" && i + 1 < argc) {
            ppd = argv[++i];
        } else if (option == "--ppd") {
            return Refuse("--ppd needs the PPD file");
        } else {
            return Refuse(UnknownArgument(option));
        }
    }
    // Checked first: otherwise the scheduler's refusal would show as
    // whatever it checks before who asks ("Forbidden", or that a class of
    // that name exists).
    if (command != "status" && ::geteuid() != 0) {
        std::fprintf(
            stderr,
            "kestrum: %s changes the system's printers; run it as root (sudo kestrum %s).\n",
            command.c_str(), command.c_str());
        return 1;
    }
    std::string error;
    auto cups = SchedulerConnection::Open(error);
    if (!cups && command == "status") {
        std::fprintf(stderr, "kestrum: the CUPS scheduler is not running: %s\n", error.c_str());
        return kSchedulerNotRunning;
    }
    if (!cups) return Failed("connecting to the CUPS scheduler", error);
    if (command == "install") return Install(*cups, ppd, server);
    if (command == "status") return Status(*cups);
    return Remove(*cups);
}
