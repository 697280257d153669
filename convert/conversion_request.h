// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "convert/conversion_progress.h"
#include "platform/file_system_ops.h"

// What whoever starts a conversion asks of it beyond the settings.
struct ConversionRequest {
    // Where the PDF goes without asking: a file path (replaced if present)
    // or an existing folder, in which the proposed name is used. Empty: the
    // settings decide (save dialog, or the specific folder).
    std::string outputPath;
    bool runAfterFinishedAction = true;
    // The job's title as the printing system gave it; it takes precedence
    // over the job's own "%%Title: " line.
    std::optional<std::string> jobTitle;
    // Hears of the pages while Ghostscript works and may cancel; optional.
    ConversionProgress* progress = nullptr;
    // Where the partial PDF, the document information and the finished PDF
    // are made and placed.
    FileSystemOps* files = &SystemFileOps();
    // False when whoever started the run wants one Ghostscript instance,
    // whatever the settings say (a print server's administrator).
    bool mayConvertInParallel = true;
    // False when a job that ended before its end mark must become no PDF:
    // with nobody there to hear of missing pages, none may pass for whole.
    bool keepIncompletePdf = true;
};
