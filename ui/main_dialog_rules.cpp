// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/main_dialog_rules.h"

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "settings/password_limits.h"
#include "settings/security_choice.h"
#include "settings/setting_lists.h"

namespace {

// Index of the Save As entry that saves to a fixed folder; the list's order and this number must
// change together.
constexpr int kSpecificFolder = 1;

FolderRow AskFolderRow() {
    return {"Please select a specific folder.", false};
}

}  // namespace

std::string DefaultButtonText(DialogMode mode) {
    return mode == DialogMode::Job ? "Create PDF" : "Save";
}

ListSelections ShownLists(const ConversionSettings& settings) {
    // Values are given in the field order of ListSelections, each index checked against the size
    // of its own list.
    return {ListIndex(kSaveAsChoices.size(), settings.saveAs),
            ListIndex(kAfterFinishedActions.size(), settings.afterFinished),
            ListIndex(kCompatibilityLevels.size(), settings.compatibility),
            ListIndex(kOutputOptimizations.size(), settings.preset)};
}

FolderRow InitialFolderRow(const ConversionSettings& settings) {
    // Tests the entry shown, not the raw stored number, so the row agrees with the list even when
    // the stored index is out of range.
    if (ShownLists(settings).saveAs != kSpecificFolder) return AskFolderRow();
    return {settings.specificFolder, true};
}

SaveAsOutcome HandleSaveAsChange(ConversionSettings& settings, int selection,
                                 const FolderChooser& chooseFolder) {
    SaveAsOutcome outcome{selection, std::nullopt};
    if (selection == kSpecificFolder) {
        // The chooser starts at the folder stored so far, which a cancel leaves unchanged.
        if (auto folder = chooseFolder(settings.specificFolder)) {
            settings.specificFolder = *folder;
            // Done before the row is built, so the label shows the path exactly as it is stored.
            EnsureTrailingSeparator(settings.specificFolder);
            outcome.folderRow = FolderRow{settings.specificFolder, true};
        } else {
            // Without a folder the specific entry cannot stand, so the list falls back to its
            // first entry, which asks for the folder.
            outcome.listSelection = 0;
        }
    } else {
        outcome.folderRow = AskFolderRow();
    }
    // Stores the outcome, not the argument: picking entry 1 and cancelling stores 0.
    settings.saveAs = outcome.listSelection;
    return outcome;
}

void StoreOutputParam(ConversionSettings& settings, int selection) {
    settings.preset = selection;
}

std::optional<std::string> StorePDFCompatibility(ConversionSettings& settings, int selection) {
    // The new level is tried on a copy, because the check needs a whole settings record. A refusal
    // thus leaves the real one unchanged.
    ConversionSettings chosen = settings;
    chosen.compatibility = selection;
    if (ArchiveWithPasswords(ChooseSecurityVariant(chosen), chosen))
        return kArchiveForbidsPasswords;
    settings.compatibility = selection;
    return std::nullopt;
}

std::string CompatibilityNote(const ConversionSettings& settings) {
    const SecurityVariant variant = ChooseSecurityVariant(settings);
    // Tested first: with this conflict there is no written version to explain.
    if (ArchiveWithPasswords(variant, settings)) return kArchiveForbidsPasswords;
    const std::string chosen = ChosenCompatibility(settings).level;
    const std::string written = WrittenVersion(settings, variant);
    if (written == chosen) return {};
    const std::string method = ChosenEncryptionMethod(settings) == EncryptionMethod::Aes256
                                   ? "256-bit AES"
                                   : "128-bit RC4";
    // Versions are compared as text, which orders them rightly while each part has one digit:
    // "1.4" sorts before "1.7", but "1.10" would sort before "1.4". A lower written version means
    // the chosen one lacks the method; a higher one means the method needs it.
    if (written < chosen)
        return "PDF " + chosen + " has no " + method + ", so the PDF is written as " + written +
               ".";
    return method + " needs PDF " + written + ", so the PDF is written as " + written + ".";
}

void TakeOverLists(ConversionSettings& settings, const ListSelections& lists) {
    // Indexes are stored unchecked, so -1 for no selection is stored as -1; ShownLists turns such
    // a value into a valid entry on the next showing.
    settings.saveAs = lists.saveAs;
    settings.afterFinished = lists.afterFinished;
    settings.compatibility = lists.pdfCompatibility;
    settings.preset = lists.outputParam;
}

std::optional<std::string> OkRefusal(const ConversionSettings& settings, DialogMode mode) {
    // Saving settings alone converts nothing, so only job mode can be refused.
    if (mode != DialogMode::Job) return std::nullopt;
    return PasswordsRefusal(ChooseSecurityVariant(settings), settings);
}

void HandleOk(ConversionSettings& settings, DialogMode mode, const ListSelections& lists,
              const JobConversion& convert) {
    // Must come before the conversion, so that the variant is chosen from the settings as the user
    // leaves them.
    TakeOverLists(settings, lists);
    if (mode == DialogMode::Job) {
        convert(ChooseSecurityVariant(settings));
    }
}

std::string MissingFolderMessage(const std::string& folder) {
    return "The folder\n" + folder + "\nno longer exists.";
}

std::optional<std::string> FolderToOpen(const ConversionSettings& settings) {
    if (!IsFolder(settings.specificFolder)) return std::nullopt;
    return settings.specificFolder;
}
