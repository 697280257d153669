// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A run writes its PDF beside the target under a partial name and moves it
// into place once it is whole. A run that is killed (or loses its machine)
// leaves that file behind, and the application that printed has long been
// told the job went well. So each run notes its partial file in its own run
// folder; a later run that removes the folder of a run that died removes
// the partial file it noted as well, and the user hears which PDF was lost.

// How every partial file's name begins and ends; the unique part between
// them has kUniquePartLength characters.
inline constexpr std::string_view kPartialPrefix = ".scrivanto-";
inline constexpr std::string_view kPartialSuffix = ".part";

// Notes in the run's folder (which ends in the separator) that `partialPath`
// is to become `targetPath`. A note that cannot be written only costs the
// clean-up after a run that dies.
void NoteUnfinishedPdf(const std::string& runFolder, const std::string& partialPath,
                       const std::string& targetPath);

// For the removal of the folder of a run that died: removes the partial
// file the run noted, if it is still there and still named as the program
// names them, and keeps its target for TakeLostPdfs.
void TakeBackUnfinishedPdf(const std::string& deadRunFolder);

// The targets whose PDF runs that died left unfinished, found since the
// last call; any thread.
std::vector<std::string> TakeLostPdfs();
