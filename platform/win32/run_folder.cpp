// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/run_folder.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/file_system.h"
#include "platform/unique_handle.h"
#include "platform/wide_text.h"
#include "platform/win32/file_handle.h"

namespace {

using UniqueProcess = UniqueHandle<HANDLE, &CloseHandle>;

constexpr std::string_view kRunPrefix = "run-";
// Windows tells live runs by their process, so no run holds a lock.
constexpr std::intptr_t kNoLock = -1;

std::filesystem::path FileSystemPath(const std::string& path) {
    return std::filesystem::path(WideFromUtf8(path));
}

// The user's temporary folder lies in the user's profile, which only the
// user may enter; the area keeps Scrivanto's runs together there.
std::string PrivateArea() {
    const std::string area = TemporaryFolder() + "Scrivanto";
    CreateFolder(area);
    return IsFolder(area) ? area + "\\" : std::string();
}

bool ProcessIsAlive(DWORD id) {
    const UniqueProcess process(OpenProcess(SYNCHRONIZE, FALSE, id));
    // A process of another user that we may not open is alive too.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    return WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

// A run folder is named after its process; it is left over once that
// process has ended. A folder whose name holds no process is not ours.
bool IsLeftOver(const std::string& name) {
    const DWORD id = std::strtoul(name.c_str() + kRunPrefix.size(), nullptr, 10);
    return id != 0 && !ProcessIsAlive(id);
}

void RemoveLeftovers(const std::string& area) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(area), error)) {
        const std::string name = Utf8FromWide(entry.path().filename().wstring());
        if (!name.starts_with(kRunPrefix) || !IsLeftOver(name)) continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create() {
    const std::string area = PrivateArea();
    if (area.empty()) return nullptr;
    RemoveLeftovers(area);
    const std::string prefix =
        std::string(kRunPrefix) + std::to_string(GetCurrentProcessId()) + "-";
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = area + prefix + std::to_string(GetTickCount() + attempt);
        if (!CreateFolder(folder)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return nullptr;
        }
        return std::unique_ptr<RunFolder>(new RunFolder(folder + "\\", kNoLock));
    }
    return nullptr;
}

RunFolder::RunFolder(std::string path, std::intptr_t lock)
    : m_path(std::move(path)), m_lock(lock), m_cleanup(m_path, CleanupKind::Folder) {}

RunFolder::~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FileSystemPath(m_path), ignored);
}
