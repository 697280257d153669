// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/agent/job_run.h"

#include <string_view>
#include <vector>

#include "printer/conversion_command.h"
#include "printer/fed_child.h"
#include "printer/job_stream.h"
#include "printer/printer_config.h"

JobRun RunJob(int fd, const std::string& program) {
    JobStreamReader reader(fd);
    const auto title = reader.ReadTitle();
    if (!title) return {JobRun::End::NotAJob};
    // The administrator's word on parallel conversion holds for jobs the
    // user converts in the dialog too.
    const bool parallel = ReadPrinterConfig(PrinterConfigPath(), program).parallelConversion;
    auto child = FedChild::Start(ConversionCommand(program, "", *title, parallel));
    if (!child) return {JobRun::End::NotStarted};
    std::vector<char> block(kJobBlockSize);
    for (;;) {
        const long got = reader.ReadBlock(block.data());
        if (got == 0) break;
        if (got < 0) {
            child->Terminate();
            child->Wait();
            return {JobRun::End::CutShort};
        }
        // A program that stops reading (the user cancelled) has ended or is
        // ending; its exit code tells.
        if (!WriteAll(child->Input(), std::string_view(block.data(), static_cast<std::size_t>(got)),
                      Interrupted::GiveUp))
            break;
    }
    return {JobRun::End::ProgramExited, child->Wait()};
}
