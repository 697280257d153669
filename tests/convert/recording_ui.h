// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "convert/conversion_ui.h"

// Answers the save dialog with a fixed path (after the queued answers) and
// records every message; `Ui` is the interface it stands in for, the
// conversion's or one that adds to it.
template <typename Ui>
class RecordingUiOf : public Ui {
public:
    std::deque<std::optional<std::string>> firstAnswers;
    std::optional<std::string> answer;
    int asked = 0;
    std::string proposed;
    std::string startFolder;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> notes;

    std::optional<std::string> AskOutputPath(const std::string& proposedName,
                                             const std::string& folder) override {
        ++asked;
        proposed = proposedName;
        startFolder = folder;
        if (firstAnswers.empty()) return answer;
        const std::optional<std::string> first = firstAnswers.front();
        firstAnswers.pop_front();
        return first;
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    void ShowInformation(const std::string& text) override { notes.push_back(text); }
};

using RecordingUi = RecordingUiOf<ConversionUi>;
