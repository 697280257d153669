// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/output_target.h"

#include <algorithm>

#include "convert/file_naming.h"
#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/known_folders.h"
#include "platform/unfinished_pdfs.h"

namespace {

// Enough for any folder a person fills by hand; past it something is wrong.
constexpr int kMaxNumberedNames = 10000;

// Joins the two as they stand, so `folder` must already end in a separator.
std::string NumberedPath(const std::string& folder, const std::string& baseName, int n) {
    return folder + FitFileNameToFolder(baseName, folder, n);
}

// Picks the first number whose path is free at this moment. The pick is provisional: another
// program may take the name during the conversion, so `name` travels along as baseName and
// MoveIntoPlace counts through the numbers again.
OutputTarget InFolder(std::string folder, const std::string& name) {
    EnsureTrailingSeparator(folder);
    for (int n = 1; n < kMaxNumberedNames; ++n) {
        const std::string candidate = NumberedPath(folder, name, n);
        if (!PathExists(candidate)) return {candidate, false, name};
    }
    // With every number taken, the first name is returned although it exists; replaceExisting is
    // false, so MoveIntoPlace still does not overwrite that file.
    return {NumberedPath(folder, name, 1), false, name};
}

// Without a dialog nobody sees the name: leading dots would hide the file,
// and a name without a title would be ".pdf".
std::string UnattendedName(const std::string& proposedName) {
    const std::size_t extensionSize = HasPdfExtension(proposedName) ? 4 : 0;
    std::string stem = proposedName.substr(0, proposedName.size() - extensionSize);
    // "..report.pdf" becomes "report.pdf". For a stem of dots alone the search gives npos, erase
    // then clears the whole stem, and "Untitled" takes its place below.
    stem.erase(0, stem.find_first_not_of('.'));
    if (stem.find_first_not_of(' ') == std::string::npos) stem = "Untitled";
    return stem + proposedName.substr(proposedName.size() - extensionSize);
}

// The save dialog starts where the last PDF went, else in the documents
// folder: never in whatever folder the program happened to start in.
std::string SaveDialogFolder(const ConversionSettings& settings) {
    // The remembered folder may have been deleted or unplugged since, so it is checked each time.
    // With no documents folder either, the dialog gets an empty string.
    if (!settings.lastFolder.empty() && IsFolder(settings.lastFolder)) return settings.lastFolder;
    return DocumentsFolder().value_or(std::string());
}

// The partial file is the longest name the program writes into the folder.
bool FolderLeavesRoomForItsFiles(const std::string& folder) {
    // Measured with the folder's trailing separator included, so callers pass a folder that
    // already has one.
    const std::size_t partialName =
        kPartialPrefix.size() + kUniquePartLength + kPartialSuffix.size();
    return PathLength(folder) + partialName <= kMaxPathBytes;
}

bool IsSeparator(char c) {
    // Windows takes either separator; elsewhere both are the same.
    return c == kFolderSeparator || c == '/';
}

// The longest name between separators, by the measure of the path limit.
std::size_t LongestNameLength(const std::string& path) {
    std::size_t longest = 0;
    std::size_t start = 0;
    // Runs one step past the last character so that the final name is measured too: "/a/bcd" gives
    // "", "a" and "bcd", hence 3.
    for (std::size_t at = 0; at <= path.size(); ++at) {
        if (at < path.size() && !IsSeparator(path[at])) continue;
        longest = std::max(longest, PathLength(path.substr(start, at - start)));
        start = at + 1;
    }
    return longest;
}

std::string PathTooLongMessage(const std::string& path) {
    return "The PDF cannot be saved as\n" + path + "\nA file's full path may have at most " +
           std::to_string(kMaxPathBytes) +
           " characters, and this folder leaves no room for a name. Please choose a shorter "
           "folder.";
}

// A path the system would refuse keeps its folder and gets its name cut, the
// extension kept; as the user did not name that file, it replaces nothing.
std::optional<OutputTarget> WithinPathLimit(const std::string& path) {
    // The folder is judged first, because cutting the name cannot help when the folder itself is
    // too long. That is the one case that returns nothing, and AskUser answers it by showing the
    // dialog again.
    const std::string folder = FolderOfPath(path);
    if (!FolderLeavesRoomForItsFiles(folder)) return std::nullopt;
    if (PathLength(path) <= kMaxPathBytes) return OutputTarget{path, true, {}};
    const std::string name = FitFileNameToFolder(path.substr(folder.size()), folder);
    // The cut name also becomes baseName, so a number is added to it if that file already exists.
    return OutputTarget{folder + name, false, name};
}

std::optional<OutputTarget> AskUser(const std::string& proposedName,
                                    const ConversionSettings& settings, ConversionUi& ui) {
    // No folder is chosen yet, so the name is fitted against an empty one; WithinPathLimit
    // measures it again with the real folder.
    const std::string proposed = FitFileNameToFolder(proposedName, {});
    while (const auto chosen = ui.AskOutputPath(proposed, SaveDialogFolder(settings))) {
        // Links are followed before measuring, since the limit has to hold for the path that is
        // really written.
        if (auto target = WithinPathLimit(FollowLinks(*chosen))) return target;
        ui.ShowError(PathTooLongMessage(*chosen));
    }
    return std::nullopt;
}

}  // namespace

// The caller's path comes first, then the specific folder, then the dialog. A specific folder that
// cannot be used is not fatal: the user sees why and the dialog follows. A path from the caller is
// not measured here; OutputPathProblem does that.
std::optional<OutputTarget> ChooseOutputTarget(const std::string& proposedName,
                                               const ConversionSettings& settings,
                                               const ConversionRequest& request, ConversionUi& ui) {
    if (!request.outputPath.empty()) {
        if (IsFolder(request.outputPath))
            return InFolder(request.outputPath, UnattendedName(proposedName));
        return OutputTarget{FollowLinks(request.outputPath), true, {}};
    }
    if (settings.saveAs == 1) {
        std::string folder = settings.specificFolder;
        EnsureTrailingSeparator(folder);
        // Emptiness is tested on the setting itself, because `folder` has already been through
        // EnsureTrailingSeparator.
        if (settings.specificFolder.empty() || !IsFolder(folder)) {
            ui.ShowError("The folder\n" + settings.specificFolder +
                         "\ndoes not exist. Please choose where to save the PDF.");
        } else if (!FolderLeavesRoomForItsFiles(folder)) {
            ui.ShowError(PathTooLongMessage(folder));
        } else {
            return InFolder(folder, UnattendedName(proposedName));
        }
    }
    return AskUser(proposedName, settings, ui);
}

// Names are measured first, then the path is sorted into file or folder. A trailing separator
// claims a folder, which must then exist; without one, "out" counts as a folder only if it already
// is one, and otherwise as a file to be created, with nothing more to check.
std::string OutputPathProblem(const std::string& outputPath) {
    if (outputPath.empty()) return {};
    if (const std::size_t longest = LongestNameLength(outputPath); longest > kMaxFileNameBytes)
        return "The PDF cannot be saved as\n" + outputPath +
               "\nA name in a path may have at most " + std::to_string(kMaxFileNameBytes) +
               " characters; one here has " + std::to_string(longest) +
               ". Please choose a shorter name.";
    if (IsSeparator(outputPath.back())) {
        const std::string why = WhyNotAFolder(outputPath);
        if (!why.empty())
            return "The PDF cannot be saved in the folder\n" + outputPath + "\n" + why;
    } else if (!IsFolder(outputPath)) {
        return {};
    }
    std::string folder = outputPath;
    EnsureTrailingSeparator(folder);
    return FolderLeavesRoomForItsFiles(folder) ? std::string() : PathTooLongMessage(folder);
}

// Sharing the target's folder keeps the final move on one file system. The prefix and suffix are
// the ones FolderLeavesRoomForItsFiles reckons with, so a change to the name's form must be made
// there too.
FileResult<std::string> CreatePartialFile(FileSystemOps& files, const std::string& targetPath) {
    return files.CreateUniqueFile(FolderOfPath(targetPath), std::string(kPartialPrefix),
                                  std::string(kPartialSuffix));
}

std::string ReplaceProblemMessage(ReplaceProblem problem, const std::string& path) {
    switch (problem) {
        case ReplaceProblem::None:
            return {};
        case ReplaceProblem::InUse:
            return path + "\nhas been opened, please close it and create again.";
        case ReplaceProblem::ReadOnly:
            return path + "\nis read-only. Please choose another name or make the file writable.";
        case ReplaceProblem::DanglingLink:
            return path +
                   "\nis a link to a file that does not exist. Please choose another name or "
                   "repair the link.";
        case ReplaceProblem::Device:
            return path +
                   "\nis a device, not a file: Windows keeps names such as CON, PRN, AUX, NUL, "
                   "COM1 and LPT1 for its devices in every folder. Please choose another name.";
    }
    // The switch has no default, which lets a compiler warn about an enumerator without a case;
    // this line serves values outside the enumeration.
    return {};
}

FileOutcome MoveIntoPlace(FileSystemOps& files, const std::string& temporaryPath,
                          OutputTarget& target) {
    // A file named by the user or the caller is replaced under exactly that name, without
    // numbering.
    if (target.replaceExisting) return files.Replace(temporaryPath, target.path);
    const std::string folder = FolderOfPath(target.path);
    const std::string baseName =
        target.baseName.empty() ? target.path.substr(folder.size()) : target.baseName;
    FileOutcome moved;
    // Counting restarts at 1 instead of at the number chosen earlier, so a name freed in the
    // meantime is used.
    for (int n = 1; n < kMaxNumberedNames; ++n) {
        const std::string candidate = NumberedPath(folder, baseName, n);
        // The move itself refuses an existing file, which leaves no gap between a check and the
        // move in which another program's file could be overwritten.
        moved = files.MoveNoReplace(temporaryPath, candidate);
        if (moved) {
            target.path = candidate;
            break;
        }
        // If the candidate exists, the name was taken and the next number is tried. If it does
        // not, the move failed for another reason, which further numbers would not cure; `moved`
        // keeps that reason for the caller and `target.path` stays unchanged.
        if (!files.Exists(candidate)) break;
    }
    return moved;
}
