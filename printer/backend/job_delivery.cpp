// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/job_delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/folder_paths.h"
#include "platform/posix/file_io.h"
#include "printer/agent_socket.h"
#include "printer/backend/server_conversion.h"
#include "printer/job_outcome.h"
#include "printer/job_stream.h"
#include "printer/printer_config.h"
#include "printer/printer_folders.h"
#include "printer/spool_entries.h"

namespace {

bool WriteJob(JobInput& input, JobStreamWriter& writer, const std::string& title) {
    return writer.Begin(title) &&
           input.CopyTo([&](std::string_view block) { return writer.Write(block); }) &&
           writer.Finish();
}

// Written under a temporary name and renamed when complete, so the agent
// never offers half a job. Nothing when it is kept, otherwise the system's
// reason.
std::optional<std::string> KeepInSpool(const std::string& spool, JobInput& input,
                                       const std::string& title, const std::string& jobId) {
    const std::string name = PathInFolder(spool, NewSpoolName(jobId));
    auto part = CreateFileFromPattern(name + "-XXXXXX.part", 5);
    if (!part) return std::strerror(errno);
    JobStreamWriter writer(part->fd.Get());
    if (WriteJob(input, writer, title) && CommitFile(*part, name + std::string(kWaitingJob)))
        return std::nullopt;
    const std::string reason = std::strerror(errno);
    ::unlink(part->path.c_str());
    return reason;
}

// The scheduler's filters write the job again when a held job is released;
// they must not see a closed pipe.
void Discard(JobInput& input) {
    input.CopyTo([](std::string_view) { return true; });
}

// The job has been here before, and the agent has it or is done with it.
std::optional<BackendResult> KnownJob(const PrinterFolders& folders, const std::string& jobId,
                                      JobInput& input) {
    const std::string record = OutcomePath(folders.state, jobId);
    if (const auto outcome = ReadOutcome(record)) {
        Discard(input);
        ::unlink(record.c_str());
        return ResultOfRun(*outcome);
    }
    // Released before the agent was done with it (by the user, say).
    if (!SpoolHolds(folders.spool, jobId)) return std::nullopt;
    Discard(input);
    return WaitsForAgent();
}

}  // namespace

BackendResult DeliverJob(const JobUser& user, const std::string& title, const std::string& jobId,
                         JobInput& input, const std::string& configPath) {
    if (!input.HasData()) return JobCutShort() ? CutShort() : EmptyJob();
    if (!IsJobId(jobId)) return Failure("The job id \"" + jobId + "\" is not a number.");
    const PrinterFolders folders = PrinterFoldersOf(user.home);
    const PrinterFolders shown = PrinterFoldersOf("~");
    if (auto problem = PreparePrivateFolder(folders.state, user.uid, shown.state))
        return Failure("The job cannot be delivered: " + *problem + ".");
    if (auto known = KnownJob(folders, jobId, input)) return *known;
    // Nothing of the job goes through the agent's socket: a connection
    // only tells whether it listens, and wakes it.
    const bool agentListens = ConnectToAgent(folders.socket, user.uid).IsValid();
    if (!agentListens) {
        const PrinterConfig config = ReadPrinterConfig(configPath, SCRIVANTO_PROGRAM);
        if (config.convertWithoutAgent) return ConvertWithoutDialog(user, config, input, title);
    }
    if (auto problem = PreparePrivateFolder(folders.spool, user.uid, shown.spool))
        return Failure("The job cannot be kept: " + *problem + ".");
    if (auto problem = KeepInSpool(folders.spool, input, title, jobId))
        return JobCutShort()
                   ? CutShort()
                   : Failure("Cannot keep the job in " + shown.spool + ": " + *problem + ".");
    if (!agentListens) return WaitsForAgent();
    ConnectToAgent(folders.socket, user.uid);
    return WaitsForAnswer();
}
