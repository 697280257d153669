// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>

#include "convert/conversion_ui.h"
#include "convert/job_intake.h"
#include "convert/security_variant.h"

enum class ConversionOutcome {
    Written,      // the PDF is in place (and the after-finish action ran)
    NoJob,        // the job was empty: nothing to do
    Cancelled,    // the user cancelled the save dialog
    TargetInUse,  // the chosen file is held by another program; the user was told
    Failed,       // Ghostscript or the file system failed; the user was told
};

struct ConversionRequest {
    // Where the PDF goes without asking: a file path (replaced if present)
    // or an existing folder, in which the proposed name is used. Empty: the
    // settings decide (save dialog, or the specific folder).
    std::string outputPath;
    bool runAfterFinishedAction = true;
};

// Converts the job to PDF with the settings of TheApp() and tells `ui`
// everything the user must know. Afterwards TheApp().m_outputFilePath holds
// the PDF's path (when one was chosen).
ConversionOutcome RunConversion(SecurityVariant variant, JobIntake& job, ConversionUi& ui,
                                const ConversionRequest& request = {});
