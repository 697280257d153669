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
    TargetInUse,  // the chosen file is held by another program
    Failed,       // Ghostscript or the file system failed; the user was told
};

// Where the PDF goes when no save dialog should be asked: a full path, or
// an existing folder in which the proposed name is used.
struct OutputChoice {
    std::string path;
    bool isFolder = false;
};

// Converts the job to PDF with the settings of TheApp(), asking `ui` for the
// output path (unless `fixedOutput` gives one) and for every message.
// Afterwards TheApp().m_outputFilePath holds the chosen path.
ConversionOutcome RunConversion(SecurityVariant variant, JobIntake& job, ConversionUi& ui,
                                const OutputChoice* fixedOutput = nullptr);
