// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "ui/dialog_services.h"

// The desktop's own dialogs and message boxes, owned by the active window,
// with the product's name as caption.
class QtDialogServices : public DialogServices {
public:
    std::optional<std::string> AskOutputPath(const std::string& proposedName,
                                             const std::string& folder) override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    std::optional<std::string> ChooseFolder(const std::string& startFolder) override;
    void OpenWithDefaultHandler(const std::string& target) override;
};
