// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// What the conversion run needs from whoever drives it: the dialogs in an
// interactive run, standard error in a headless one, a recorder in tests.
class ConversionUi {
public:
    virtual ~ConversionUi() = default;

    // The save dialog: the chosen full path, or nothing when cancelled.
    // `folder` is empty when the platform should pick the initial folder.
    virtual std::optional<std::string> AskOutputPath(const std::string& proposedName,
                                                     const std::string& folder) = 0;
    // Error-icon message box (input errors, the target in use, a failed run).
    virtual void ShowError(const std::string& text) = 0;
    // Warning-icon message box (a missing viewer, mail failures).
    virtual void ShowWarning(const std::string& text) = 0;
    // Information-icon message box: the PDF exists, but the user should
    // know something about it (a job cut short).
    virtual void ShowInformation(const std::string& text) = 0;
};
