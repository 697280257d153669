// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/server_conversion.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "app/exit_status.h"
#include "platform/file_system.h"
#include "platform/known_folders.h"
#include "platform/posix/private_folders.h"
#include "printer/backend/program_errors.h"
#include "printer/backend/time_limit.h"
#include "printer/conversion_command.h"
#include "printer/fed_child.h"
#include "printer/job_stream.h"
#include "printer/login_defs.h"

namespace {

// Taken on by the backend itself, which needs little, so the program
// inherits it and nothing the job runs can lift it again. A stricter limit
// the system already set stays.
bool TakeOnMemoryLimit(unsigned mebibytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0) return false;
    const rlim_t bytes = std::min(static_cast<rlim_t>(mebibytes) * 1024 * 1024, limit.rlim_max);
    limit = {bytes, bytes};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// The PDF gets the permissions any new file of the user gets, not the
// backend's private ones.
std::optional<FedChild> StartWithUsersUmask(const std::vector<std::string>& command,
                                            int errorOutput) {
    const mode_t backendMask = ::umask(ReadLoginDefs().umask);
    auto child = FedChild::Start(command, errorOutput);
    ::umask(backendMask);
    return child;
}

// The program's own messages stay in the scheduler's log, marked so that
// none can pass for a message of the backend.
void LogProgramErrors(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) LogDetail(line);
}

bool RanOutOfMemory(const std::string& errors) {
    return errors.find("VMerror") != std::string::npos ||
           errors.find("bad_alloc") != std::string::npos;
}

// The program's reason for a failure is the job's message only when it
// names nothing of the job or its user (its paths lie in the user's
// folders, its file names come from the title); otherwise the scheduler's
// log alone has it.
bool NamesNothingPrivate(const std::string& reason, const std::vector<std::string>& privateTexts) {
    return std::none_of(privateTexts.begin(), privateTexts.end(), [&](const std::string& text) {
        return !text.empty() && reason.find(text) != std::string::npos;
    });
}

// A program that finished just as the limit came has made its PDF.
BackendResult ResultOfConversion(int exitCode, const std::string& errors,
                                 const PrinterConfig& config,
                                 const std::vector<std::string>& privateTexts) {
    const bool made = exitCode == ExitCode(ExitStatus::Done);
    if (!made && TimeLimitReached()) {
        return Failure("The job stopped at the printer's time limit of " +
                       std::to_string(config.timeLimitSeconds) + " seconds; no PDF was made.");
    }
    if (!made && RanOutOfMemory(errors)) {
        return Failure("The job stopped at the printer's memory limit of " +
                       std::to_string(config.memoryLimitMiB) + " MiB; no PDF was made.");
    }
    BackendResult result = ResultOfProgram(exitCode);
    const std::string reason = LastLine(errors);
    if (result.line.starts_with("ERROR:") && !reason.empty() &&
        NamesNothingPrivate(reason, privateTexts))
        result.line += " " + reason;
    return result;
}

// Checked before the program starts, whose own complaint would name the
// PDF's path: the user's folder is named by what it is, not by its path.
std::optional<std::string> WhyNotWritable(const std::string& folder) {
    if (!CreatePrivateFolderPath(folder))
        return "the documents folder cannot be made: " + std::string(std::strerror(errno));
    if (const std::string why = WhyNotAFolder(folder); !why.empty())
        return "the documents folder cannot be used: " + why;
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the documents folder does not let the job's user write in it: " +
               std::string(std::strerror(errno));
    return std::nullopt;
}

bool StopRequested() {
    return JobCutShort() || TimeLimitReached();
}

}  // namespace

BackendResult ConvertWithoutDialog(const JobUser& user, const PrinterConfig& config,
                                   JobInput& input, const std::string& title) {
    const auto documents = DocumentsFolder();
    if (!documents) return Failure("The job's user has no documents folder; no PDF was made.");
    LogDetail("Converting for " + user.name + " into " + *documents);
    if (auto problem = WhyNotWritable(*documents))
        return Failure("No PDF was made: " + *problem + ".");
    std::fputs("INFO: Converting into the user's documents folder.\n", stderr);
    auto errors = ProgramErrors::Open();
    if (!errors || !TakeOnMemoryLimit(config.memoryLimitMiB))
        return Failure("Cannot prepare the conversion: " + std::string(std::strerror(errno)) + ".");
    StartTimeLimit(config.timeLimitSeconds);
    auto child = StartWithUsersUmask(
        ConversionCommand(config.program, *documents, title, config.parallelConversion),
        errors->Fd());
    if (!child) return Failure("Cannot start " + config.program + ".");
    // A program that stops reading early has ended on its own; its exit
    // code says why.
    input.CopyTo([&](std::string_view block) {
        return !TimeLimitReached() && WriteAll(child->Input(), block, Interrupted::GiveUp);
    });
    const int exitCode = StopRequested() ? child->End() : child->Wait(StopRequested);
    const std::string programErrors = errors->Text();
    LogProgramErrors(programErrors);
    return JobCutShort() ? CutShort()
                         : ResultOfConversion(exitCode, programErrors, config,
                                              {user.name, user.home, *documents, title});
}
