// SPDX-License-Identifier: AGPL-3.0-or-later
// For tests that drive a split's instances themselves: workers that write a
// plain PDF, whole to whole.pdf in `folder` or in parts beside it (part-0.pdf,
// part-1.pdf, ...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "convert/split/conversion_workers.h"
#include "platform/folder_separator.h"

inline ConversionWorkers::Setup PlainPdfWorkers(GhostscriptLibrary& library,
                                                const std::string& folder,
                                                const std::string& temporaryFolder) {
    const std::string prefix = folder + kFolderSeparator;
    return {
        .library = library,
        .arguments =
            [](const std::string& output) {
                return std::vector<std::string>{"scrivanto-test",
                                                "-dNOPAUSE",
                                                "-dBATCH",
                                                "-dSAFER",
                                                "-dQUIET",
                                                "-sDEVICE=pdfwrite",
                                                "-sOutputFile=" + output,
                                                "-_"};
            },
        .wholeOutput = prefix + "whole.pdf",
        .newPart =
            [prefix, parts = 0]() mutable {
                return std::optional(prefix + "part-" + std::to_string(parts++) + ".pdf");
            },
        .temporaryFolder = temporaryFolder,
    };
}
