// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "convert/conversion_request.h"
#include "convert/conversion_ui.h"
#include "platform/file_system.h"
#include "platform/file_system_ops.h"
#include "settings/conversion_settings.h"

struct OutputTarget {
    std::string path;
    // True when the user (or the caller) named this exact file, so an
    // existing one is replaced; false when the program picked the name, which
    // then never overwrites anything.
    bool replaceExisting = true;
    // For a program-picked name: the name before any " (n)", from which
    // numbering counts; empty means the name in `path`.
    std::string baseName;
};

// Where the PDF goes: the caller's path or folder, the specific folder, or
// the save dialog. Nothing when the user cancelled. A named file that is a
// symbolic link gives the link's target, so the link stays a link. A chosen
// path over the platform's path limit gets its name cut to fit (and then
// replaces nothing); a folder that leaves no room for the files written into
// it is refused with a message, and the dialog asks again.
std::optional<OutputTarget> ChooseOutputTarget(const std::string& proposedName,
                                               const ConversionSettings& settings,
                                               const ConversionRequest& request, ConversionUi& ui);

// What the user is told when the caller's path cannot take the PDF, else
// empty: a path that ends in a folder separator but is no existing folder, a
// folder that leaves no room for a file's name within the path limit, or a
// name in the path longer than a file system takes.
std::string OutputPathProblem(const std::string& outputPath);

// A new, empty file beside the target that Ghostscript writes into, so the
// target changes only once a complete PDF exists; the system's reason when
// the folder refuses it.
FileResult<std::string> CreatePartialFile(FileSystemOps& files, const std::string& targetPath);

// What the user is told when the chosen file cannot be replaced; empty for
// ReplaceProblem::None.
std::string ReplaceProblemMessage(ReplaceProblem problem, const std::string& path);

// Moves the finished temporary file into place. A program-picked name that
// is taken by now gets the next free number; `target.path` tells where it
// went. Refused with the system's reason when the file cannot go there.
FileOutcome MoveIntoPlace(FileSystemOps& files, const std::string& temporaryPath,
                          OutputTarget& target);
