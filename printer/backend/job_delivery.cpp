// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/job_delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/posix/file_io.h"
#include "printer/agent_socket.h"
#include "printer/backend/server_conversion.h"
#include "printer/job_stream.h"
#include "printer/printer_config.h"
#include "printer/printer_folders.h"

namespace {

bool WriteJob(JobInput& input, JobStreamWriter& writer, const std::string& title) {
    return writer.Begin(title) &&
           input.CopyTo([&](std::string_view block) { return writer.Write(block); }) &&
           writer.Finish();
}

// The agent answers with the program's exit code once the program has
// ended, also when it ended before reading the whole job.
BackendResult SendToAgent(int agent, JobInput& input, const std::string& title) {
    JobStreamWriter writer(agent);
    WriteJob(input, writer, title);
    if (JobCutShort()) return CutShort();
    unsigned char exitCode = 0;
    if (::read(agent, &exitCode, 1) == 1) return ResultOfProgram(exitCode);
    if (JobCutShort()) return CutShort();
    return Failure("The Scrivanto agent ended before the job was done; no PDF was made.");
}

// Named by arrival, so the agent offers waiting jobs in the order printed.
std::string SpoolName(const std::string& jobId) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%020lld",
                  static_cast<long long>(std::chrono::nanoseconds(now).count()));
    return std::string(stamp) + "-" + jobId;
}

// Written under a temporary name and renamed when complete, so the agent
// never offers half a job.
BackendResult KeepInSpool(const std::string& spool, JobInput& input, const std::string& title,
                          const std::string& jobId) {
    const std::string name = spool + "/" + SpoolName(jobId);
    auto part = CreateFileFromPattern(name + "-XXXXXX.part", 5);
    if (!part) return Failure("Cannot keep the job in " + spool + ".");
    JobStreamWriter writer(part->fd.Get());
    const bool written = WriteJob(input, writer, title) && ::fsync(part->fd.Get()) == 0 &&
                         part->fd.Close() &&
                         ::rename(part->path.c_str(), (name + ".job").c_str()) == 0;
    if (written) return KeptForLater();
    ::unlink(part->path.c_str());
    return JobCutShort() ? CutShort() : Failure("Cannot keep the job in " + spool + ".");
}

}  // namespace

BackendResult DeliverJob(const JobUser& user, const std::string& title, const std::string& jobId,
                         JobInput& input, const std::string& configPath) {
    if (!input.HasData()) return JobCutShort() ? CutShort() : EmptyJob();
    const PrinterFolders folders = PrinterFoldersOf(user.home);
    if (auto problem = PreparePrivateFolder(folders.state, user.uid))
        return Failure("The job cannot be delivered: " + *problem + ".");
    if (UniqueFd agent = ConnectToAgent(folders.socket, user.uid); agent.IsValid())
        return SendToAgent(agent.Get(), input, title);
    const PrinterConfig config = ReadPrinterConfig(configPath, SCRIVANTO_PROGRAM);
    if (config.convertWithoutAgent) return ConvertWithoutDialog(user, config, input, title);
    if (auto problem = PreparePrivateFolder(folders.spool, user.uid))
        return Failure("The job cannot be kept: " + *problem + ".");
    return KeepInSpool(folders.spool, input, title, jobId);
}
