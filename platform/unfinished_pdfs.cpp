// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/unfinished_pdfs.h"

#include <mutex>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/folder_paths.h"

namespace {

constexpr std::string_view kNoteName = "unfinished-pdf";

std::mutex g_lostMutex;
std::vector<std::string> g_lost;

// Only a file the program itself would have made beside that target: the
// note lies in a folder of the user's own, yet nothing it names outside
// that pattern is ever removed.
bool IsPartialFileOf(const std::string& partialPath, const std::string& targetPath) {
    const std::string folder = FolderOfPath(targetPath);
    if (folder.empty() || FolderOfPath(partialPath) != folder) return false;
    const std::string_view name = std::string_view(partialPath).substr(folder.size());
    return name.size() == kPartialPrefix.size() + kUniquePartLength + kPartialSuffix.size() &&
           name.starts_with(kPartialPrefix) && name.ends_with(kPartialSuffix);
}

}  // namespace

void NoteUnfinishedPdf(const std::string& runFolder, const std::string& partialPath,
                       const std::string& targetPath) {
    ReplaceFileContent(runFolder + std::string(kNoteName), partialPath + "\n" + targetPath + "\n");
}

void TakeBackUnfinishedPdf(const std::string& deadRunFolder) {
    const auto note = ReadWholeFile(deadRunFolder + std::string(kNoteName));
    if (!note) return;
    const std::size_t first = note->find('\n');
    const std::size_t second = note->find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    const std::string partial = note->substr(0, first);
    const std::string target = note->substr(first + 1, second - first - 1);
    // A run killed after its PDF went into place left nothing unfinished.
    if (!IsPartialFileOf(partial, target) || !PathExists(partial)) return;
    RemoveFile(partial);
    const std::lock_guard lock(g_lostMutex);
    g_lost.push_back(target);
}

std::vector<std::string> TakeLostPdfs() {
    const std::lock_guard lock(g_lostMutex);
    return std::exchange(g_lost, {});
}
