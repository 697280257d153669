// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "convert/conversion_run.h"
#include "convert/conversion_settings.h"

struct OutputTarget {
    std::string path;
    // True when the user (or the caller) named this exact file, so an
    // existing one is replaced; false when the program picked the name, which
    // then never overwrites anything.
    bool replaceExisting = true;
};

// "Report.pdf" with n = 3 gives "Report (3).pdf"; the number goes before the
// extension, or at the end when there is none.
std::string NumberedName(const std::string& name, int n);

// Where the PDF goes: the caller's path or folder, the specific folder, or
// the save dialog. Nothing when the user cancelled.
std::optional<OutputTarget> ChooseOutputTarget(const std::string& proposedName,
                                               const ConversionSettings& settings,
                                               const ConversionRequest& request, ConversionUi& ui);

// Moves the finished temporary file into place. A program-picked name that
// is taken by now gets the next number; `target.path` tells where it went.
bool MoveIntoPlace(const std::string& temporaryPath, OutputTarget& target);
