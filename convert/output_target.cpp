// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/output_target.h"

#include "convert/file_naming.h"
#include "convert/folder_paths.h"
#include "platform/file_system.h"

namespace {

// Enough for any folder a person fills by hand; past it something is wrong.
constexpr int kMaxNumberedNames = 10000;

OutputTarget InFolder(std::string folder, const std::string& proposedName) {
    EnsureTrailingBackslash(folder);
    const std::string name = FitFileNameToFolder(proposedName, folder);
    for (int n = 1; n < kMaxNumberedNames; ++n) {
        const std::string candidate =
            folder + FitFileNameToFolder(n == 1 ? name : NumberedName(name, n), folder);
        if (!PathExists(candidate)) return {candidate, false};
    }
    return {folder + name, false};
}

std::optional<OutputTarget> AskUser(const std::string& proposedName, ConversionUi& ui) {
    auto chosen = ui.AskOutputPath(FitFileNameToFolder(proposedName, {}), {});
    if (!chosen) return std::nullopt;
    return OutputTarget{*chosen, true};
}

}  // namespace

std::string NumberedName(const std::string& name, int n) {
    const std::size_t dot = name.rfind('.');
    const std::string suffix = " (" + std::to_string(n) + ")";
    if (dot == std::string::npos || dot == 0) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

std::optional<OutputTarget> ChooseOutputTarget(const std::string& proposedName,
                                               const ConversionSettings& settings,
                                               const ConversionRequest& request, ConversionUi& ui) {
    // Without a dialog nobody sees the name, and ".pdf" alone would be a
    // hidden file.
    const std::string unattendedName = proposedName == ".pdf" ? "Untitled.pdf" : proposedName;
    if (!request.outputPath.empty()) {
        if (IsFolder(request.outputPath)) return InFolder(request.outputPath, unattendedName);
        return OutputTarget{request.outputPath, true};
    }
    if (settings.SaveAs == 1) {
        if (!settings.SpecificFolderPath.empty() && IsFolder(settings.SpecificFolderPath))
            return InFolder(settings.SpecificFolderPath, unattendedName);
        ui.ShowError("The folder\n" + settings.SpecificFolderPath +
                     "\ndoes not exist. Please choose where to save the PDF.");
    }
    return AskUser(proposedName, ui);
}

bool MoveIntoPlace(const std::string& temporaryPath, OutputTarget& target) {
    if (target.replaceExisting) return ReplaceFile(temporaryPath, target.path);
    const std::string folder = FolderOfPath(target.path);
    const std::string name = target.path.substr(folder.size());
    std::string candidate = target.path;
    for (int n = 2; n < kMaxNumberedNames; ++n) {
        if (MoveFileNoReplace(temporaryPath, candidate)) {
            target.path = candidate;
            return true;
        }
        if (!PathExists(candidate)) return false;
        candidate = folder + FitFileNameToFolder(NumberedName(name, n), folder);
    }
    return false;
}
