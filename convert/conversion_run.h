// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "convert/conversion_request.h"
#include "convert/conversion_ui.h"
#include "convert/job/job_intake.h"
#include "settings/conversion_settings.h"
#include "settings/security_variant.h"

enum class ConversionOutcome {
    Written,            // the PDF is in place (and the after-finish action ran)
    WrittenFromCutJob,  // as Written, but the job ended before its end mark; the user was told
    IncompleteRefused,  // the job ended before its end mark and the request keeps no PDF of it
    NoJob,              // the job was empty: nothing to do
    Cancelled,          // the user cancelled the save dialog or the conversion
    TargetInUse,        // the chosen file is held by another program; the user was told
    Failed,             // Ghostscript or the file system failed; the user was told
};

// The folder a conversion takes Ghostscript from: the program's own.
struct ConversionFolders {
    std::string programFolder;
};

struct ConversionResult {
    ConversionOutcome outcome = ConversionOutcome::Failed;
    std::string outputPath;  // the PDF's path, once one was chosen
    // How many Ghostscript instances converted the pages: 1 for a job that
    // was not split, 0 when none ran.
    int workers = 0;
};

// Converts the job to PDF with `settings` and tells `ui` everything the user
// must know.
ConversionResult RunConversion(const ConversionSettings& settings, SecurityVariant variant,
                               const ConversionFolders& folders, JobIntake& job, ConversionUi& ui,
                               const ConversionRequest& request = {});

// "The PDF could not be created." with `reason` on a line of its own.
std::string FailureMessage(const std::string& reason);
