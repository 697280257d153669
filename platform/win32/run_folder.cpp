// SPDX-License-Identifier: AGPL-3.0-or-later
#include "platform/run_folder.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/unfinished_pdfs.h"
#include "platform/wide_text.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/unique_handles.h"

namespace {

constexpr std::string_view kRunPrefix = "run-";

// The user's temporary folder lies in the user's profile, which only the
// user may enter; the area keeps Scrivanto's runs together there.
std::string PrivateArea() {
    const std::string area = TemporaryFolder() + "Scrivanto";
    CreateFolder(area);
    return IsFolder(area) ? area + "\\" : std::string();
}

// When the process started, in the units of FILETIME; 0 when not known.
std::uint64_t ProcessStart(HANDLE process) {
    FILETIME created{};
    FILETIME unused[3]{};
    if (!GetProcessTimes(process, &created, &unused[0], &unused[1], &unused[2])) return 0;
    return (std::uint64_t{created.dwHighDateTime} << 32) | created.dwLowDateTime;
}

// The process of a run: its id and, since ids come round again (Wine hands
// out the same few again and again), when it started; 0 for a folder named
// before the start was part of the name.
struct RunProcess {
    DWORD id = 0;
    std::uint64_t started = 0;
};

// "run-<id>-<started>-<tick>", or "run-<id>-<tick>" from before.
std::optional<RunProcess> ParseRunName(const std::string& name) {
    const char* text = name.c_str() + kRunPrefix.size();
    char* end = nullptr;
    RunProcess run;
    run.id = std::strtoul(text, &end, 10);
    if (run.id == 0 || end == text || *end != '-') return std::nullopt;
    text = end + 1;
    const std::uint64_t second = std::strtoull(text, &end, 10);
    if (end != text && *end == '-') run.started = second;
    return run;
}

// A process of another user that we may not open, or whose start we may
// not read, is taken for the run: a live run's folder is never removed.
bool RunIsAlive(const RunProcess& run) {
    const UniqueKernelHandle process(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, run.id));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    if (WaitForSingleObject(process.Get(), 0) != WAIT_TIMEOUT) return false;
    const std::uint64_t started = ProcessStart(process.Get());
    return run.started == 0 || started == 0 || started == run.started;
}

// A folder whose name holds no process is not ours.
bool IsLeftOver(const std::string& name) {
    const std::optional<RunProcess> run = ParseRunName(name);
    return run && !RunIsAlive(*run);
}

void RemoveLeftovers(const std::string& area) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(area), error)) {
        const std::string name = Utf8FromWide(entry.path().filename().wstring());
        if (!name.starts_with(kRunPrefix) || !IsLeftOver(name)) continue;
        TakeBackUnfinishedPdf(area + name + "\\");
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

std::unique_ptr<RunFolder> RunFolder::Create() {
    const std::string area = PrivateArea();
    if (area.empty()) return nullptr;
    RemoveLeftovers(area);
    const std::string prefix = std::string(kRunPrefix) + std::to_string(GetCurrentProcessId()) +
                               "-" + std::to_string(ProcessStart(GetCurrentProcess())) + "-";
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = area + prefix + std::to_string(GetTickCount() + attempt);
        if (!CreateFolder(folder)) {
            if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return nullptr;
        }
        // Windows tells live runs by their process, so no run holds a lock.
        return std::unique_ptr<RunFolder>(new RunFolder(folder + "\\", nullptr));
    }
    return nullptr;
}

RunFolder::RunFolder(std::string path, UniqueHeldFile lock)
    : m_path(std::move(path)), m_lock(std::move(lock)), m_cleanup(m_path, CleanupKind::Folder) {}

RunFolder::~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FileSystemPath(m_path), ignored);
}
