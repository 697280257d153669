// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/conversion_command.h"

#include "platform/folder_paths.h"
#include "printer/fed_child.h"

std::vector<std::string> ConversionCommand(const std::string& program,
                                           const std::string& outputFolder,
                                           const std::string& title, bool parallel) {
    std::vector<std::string> command{program, "--end-mark-fd",
                                     std::to_string(FedChild::kEndMarkFd)};
    // The trailing separator makes the program refuse anything but a
    // folder there, so a file planted under the folder's name is never
    // overwritten with the PDF. Without a dialog nobody hears that pages
    // are missing, so a job that arrived incomplete becomes no PDF.
    if (!outputFolder.empty()) {
        std::string folder = outputFolder;
        EnsureTrailingSeparator(folder);
        command.insert(command.end(), {"--output", folder, "--whole-jobs-only"});
    }
    if (!title.empty()) command.insert(command.end(), {"--title", title});
    if (!parallel) command.push_back("--single-instance");
    return command;
}
