// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/dialog_mode.h"
#include "settings/conversion_settings.h"
#include "settings/security_variant.h"

// "Create PDF" in job mode, "Save" in settings-only mode.
std::string DefaultButtonText(DialogMode mode);

// The folder label and the Open Folder button.
struct FolderRow {
    std::string label;
    bool openFolderEnabled = false;
};

// The entries of the four lists; the OK handler takes -1 for no selection.
struct ListSelections {
    int saveAs = -1;
    int afterFinished = -1;
    int pdfCompatibility = -1;
    int outputParam = -1;
};

// The entries the four lists open with: an index outside its list shows the
// list's first entry, which is then what OK stores.
ListSelections ShownLists(const ConversionSettings& settings);

FolderRow InitialFolderRow(const ConversionSettings& settings);

// What the Save As list, the folder label and the Open Folder button show
// after the user picked an entry; a row left unset stays as it was.
struct SaveAsOutcome {
    int listSelection = 0;
    std::optional<FolderRow> folderRow;
};

// Asks for a folder starting at the given one; nothing when cancelled.
using FolderChooser = std::function<std::optional<std::string>(const std::string& startFolder)>;

// Picking "Specific Folder" asks for the folder (a cancel returns the list
// to "Ask when Creating PDF"); stores SaveAs and, on a choice, the folder.
SaveAsOutcome HandleSaveAsChange(ConversionSettings& settings, int selection,
                                 const FolderChooser& chooseFolder);

// Picking an Output Optimization entry stores it at once.
void StoreOutputParam(ConversionSettings& settings, int selection);
// Picking PDF/A while a password is set is refused: the choice is not
// stored, and the message (kArchiveForbidsPasswords) is what the dialog shows before it returns the
// list to the stored entry.
std::optional<std::string> StorePDFCompatibility(ConversionSettings& settings, int selection);

// The note beside the PDF Compatibility list: how the chosen encryption
// changes the written version ("256-bit AES needs PDF 1.7, so the PDF is
// written as 1.7."), or why PDF/A and the passwords cannot go together;
// empty when the PDF is written as chosen.
std::string CompatibilityNote(const ConversionSettings& settings);

void TakeOverLists(ConversionSettings& settings, const ListSelections& lists);

// OK in job mode, before anything else: why the job cannot be converted with
// the stored passwords (some reader would not open the PDF with them; only a
// settings file written by an earlier version or by hand holds such), to
// show while the dialog stays open; nothing when it may convert.
std::optional<std::string> OkRefusal(const ConversionSettings& settings, DialogMode mode);

// OK: takes over the lists, then in job mode converts the job with the
// variant the two password flags choose.
void HandleOk(ConversionSettings& settings, DialogMode mode, const ListSelections& lists,
              const JobConversion& convert);

// Open Folder: the specific folder, when a file or folder of that name
// exists; otherwise nothing is opened.
std::optional<std::string> FolderToOpen(const ConversionSettings& settings);
// What Open Folder says when the specific folder no longer exists.
std::string MissingFolderMessage(const std::string& folder);
