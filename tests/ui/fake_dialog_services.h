// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/convert/recording_ui.h"
#include "ui/dialog_services.h"

using Strings = std::vector<std::string>;

// Answers the dialogs' questions from prepared values and records what the
// dialogs showed and opened.
class FakeDialogServices : public RecordingUiOf<DialogServices> {
public:
    std::optional<std::string> folderAnswer;
    Strings foldersAskedFrom;
    Strings opened;

    std::optional<std::string> ChooseFolder(const std::string& startFolder) override {
        foldersAskedFrom.push_back(startFolder);
        return folderAnswer;
    }
    void OpenWithDefaultHandler(const std::string& target) override { opened.push_back(target); }
};
