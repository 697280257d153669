// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include "ui/dialog_services.h"

// The desktop's dialogs on Win32: the common save dialog, the folder
// picker and message boxes under the program's name, owned by the window
// the user is working in.
class Win32DialogServices final : public DialogServices {
public:
    std::optional<std::string> AskOutputPath(const std::string& proposedName,
                                             const std::string& folder) override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    std::optional<std::string> ChooseFolder(const std::string& startFolder) override;
    void OpenWithDefaultHandler(const std::string& target) override;

private:
    static HWND Owner();
    void Show(const std::string& text, UINT icon);
};
