// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/server_conversion.h"

#include "platform/known_folders.h"
#include "platform/posix/private_folders.h"
#include "printer/conversion_command.h"
#include "printer/fed_child.h"
#include "printer/job_stream.h"

BackendResult ConvertWithoutDialog(const std::string& program, JobInput& input,
                                   const std::string& title) {
    const auto documents = DocumentsFolder();
    if (!documents || !CreatePrivateFolderPath(*documents))
        return Failure("The user's documents folder cannot be found.");
    auto child = FedChild::Start(ConversionCommand(program, *documents, title));
    if (!child) return Failure("Cannot start " + program + ".");
    // A program that stops reading early has ended on its own; its exit
    // code says why.
    input.CopyTo([&](std::string_view block) { return WriteFully(child->Input(), block); });
    if (JobCutShort()) {
        child->Terminate();
        child->Wait();
        return CutShort();
    }
    const int exitCode = child->Wait(JobCutShort);
    return JobCutShort() ? CutShort() : ResultOfProgram(exitCode);
}
