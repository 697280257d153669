// SPDX-License-Identifier: AGPL-3.0-or-later
#include "setup_runs.h"

#include <algorithm>
#include <vector>

#include "message_box_watcher.h"
#include "print_jobs.h"
#include "spooler_state.h"

namespace kestrum::testing {

std::string Expanded(const char* text) {
    char expanded[MAX_PATH + 1] = {};
    ExpandEnvironmentStringsA(text, expanded, sizeof expanded);
    return expanded;
}

std::wstring Wide(const std::string& text, UINT codePage) {
    const int size = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.c_str(), -1, wide.data(), size);
    wide.pop_back();
    return wide;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool PrinterListed() {
    const std::vector<Queue> queues = LocalQueues();
    return std::any_of(queues.begin(), queues.end(),
                       [](const Queue& queue) { return queue.name == "Scrivanto"; });
}

std::wstring SetupProgram() {
    return Wide(ProgramFolder()) + L"scrivanto-setup.exe";
}

ProgramRun RunToEnd(std::wstring commandLine) {
    ProgramRun run;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        run.boxes = "CreateProcess failed: " + std::to_string(GetLastError());
        return run;
    }
    {
        const MessageBoxWatcher watcher(process.dwProcessId);
        run.finished = WaitForSingleObject(process.hProcess, kProgramMilliseconds) == WAIT_OBJECT_0;
        if (!run.finished) TerminateProcess(process.hProcess, 1);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        run.boxes = BoxTexts(watcher.Boxes());
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

ProgramRun RunSilentUninstallerOf(const std::wstring& folder) {
    const std::wstring copy = Wide(Expanded("%TEMP%\\scrivanto-uninstall.exe"));
    if (!CopyFileW((folder + L"Uninstall.exe").c_str(), copy.c_str(), FALSE)) {
        return ProgramRun{false, 0, "no uninstaller in the install folder"};
    }
    const ProgramRun run =
        RunToEnd(L"\"" + copy + L"\" /S _?=" + folder.substr(0, folder.size() - 1));
    DeleteFileW(copy.c_str());
    return run;
}

}  // namespace kestrum::testing
