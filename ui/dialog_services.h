// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "convert/conversion_ui.h"

// Everything the dialogs ask of the desktop besides their own controls: the
// save and folder dialogs, message boxes and the default handler. Tests
// answer it without showing anything.
class DialogServices : public ConversionUi {
public:
    // The folder chooser starting at `startFolder`; nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& startFolder) = 0;
    // Opens a web or mail address, a file or a folder with the desktop's
    // default handler; failures are ignored.
    virtual void OpenWithDefaultHandler(const std::string& target) = 0;
};
