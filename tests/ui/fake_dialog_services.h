// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/dialog_services.h"

using Strings = std::vector<std::string>;

// Answers the dialogs' questions from prepared values and records what the
// dialogs showed and opened.
class FakeDialogServices : public DialogServices {
public:
    std::optional<std::string> folderAnswer;
    std::optional<std::string> outputPathAnswer;
    Strings foldersAskedFrom;
    Strings errors;
    Strings warnings;
    Strings notes;
    Strings opened;

    std::optional<std::string> AskOutputPath(const std::string&, const std::string&) override {
        return outputPathAnswer;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    void ShowInformation(const std::string& text) override { notes.push_back(text); }
    std::optional<std::string> ChooseFolder(const std::string& startFolder) override {
        foldersAskedFrom.push_back(startFolder);
        return folderAnswer;
    }
    void OpenWithDefaultHandler(const std::string& target) override { opened.push_back(target); }
};
