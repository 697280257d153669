// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "app/dialog_mode.h"
#include "convert/conversion_progress.h"
#include "convert/conversion_ui.h"
#include "settings/conversion_settings.h"

// What a run needs of the windows around it: the desktop's dialogs and
// message boxes, and the options dialog itself. Each toolkit provides one;
// headless runs use standard error and no dialog.
class FrontEnd {
public:
    // Messages and the save dialog, during a conversion and around it.
    virtual ConversionUi& Ui() = 0;
    // Shows the options dialog modally, changing `settings` in place. In job
    // mode the dialog calls `convert` when the user confirms.
    virtual void RunOptionsDialog(ConversionSettings& settings, DialogMode mode,
                                  const JobConversion& convert) = 0;
    // What shows the conversion's progress and offers to cancel it; nothing
    // when the front end shows none.
    virtual ConversionProgress* Progress() { return nullptr; }

protected:
    ~FrontEnd() = default;
};
