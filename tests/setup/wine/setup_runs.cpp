// SPDX-License-Identifier: AGPL-3.0-or-later
#include "setup_runs.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <vector>

#include "message_box_watcher.h"
#include "print_jobs.h"
#include "spooler_state.h"
#include "text_file.h"

namespace kestrum::testing {

// Starts the setup, its uninstaller and a host tool, waits for them, and reads back what they left
// behind. The programs all go through RunToEnd, which gathers the end, the exit code and the
// message boxes into a ProgramRun; the functions around it mainly put command lines together.
// Failures come back as values, such as false, an empty text or an unfinished run, and the test
// decides what they mean. Narrow text is in the ANSI code page in some places and UTF-8 in others,
// so a conversion must name the one its source uses.
std::string Expanded(const char* text) {
    char expanded[MAX_PATH + 1] = {};
    ExpandEnvironmentStringsA(text, expanded, sizeof expanded);
    return expanded;
}

// The first call only measures. A length of -1 counts the closing null too: "abc" gives 4, the
// buffer gets 4 places, and pop_back leaves 3.
std::wstring Wide(const std::string& text, UINT codePage) {
    const int size = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.c_str(), -1, wide.data(), size);
    wide.pop_back();
    return wide;
}

std::string Utf8(const std::wstring& text) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();
    return utf8;
}

// True for a folder too, as only the attributes are asked for.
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

// Takes its own copy of the command line because CreateProcessW may write into the buffer it is
// given. No program name is passed apart from it, so a path with spaces has to be quoted inside.
ProgramRun RunToEnd(std::wstring commandLine) {
    ProgramRun run;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        // The reason goes into `boxes`, which tests print when a check fails; `finished` stays
        // false.
        run.boxes = "CreateProcess failed: " + std::to_string(GetLastError());
        return run;
    }
    {
        // Ends with this block, before the process handle is closed. While that handle is open
        // Windows cannot give the process id to another program, whose boxes would then be taken
        // for this one's.
        const MessageBoxWatcher watcher(process.dwProcessId);
        run.finished = WaitForSingleObject(process.hProcess, kProgramMilliseconds) == WAIT_OBJECT_0;
        // After a timeout the exit code is no longer the program's own answer; `finished` tells
        // the two cases apart.
        if (!run.finished) TerminateProcess(process.hProcess, 1);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        run.boxes = BoxTexts(watcher.Boxes());
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

ProgramRun RunSilentSetup(const std::string& options) {
    return RunToEnd(L"\"" + SetupProgram() + L"\" /S" + Wide(options));
}

ProgramRun RunSilentSetupInto(const std::wstring& folder) {
    // NSIS takes everything after /D= up to the end of the line as the folder, so a path with
    // spaces arrives whole and quotes would become part of it.
    return RunToEnd(L"\"" + SetupProgram() + L"\" /S /D=" + folder);
}

std::string SetupLog() {
    return Expanded("%TEMP%\\Scrivanto-setup.log");
}

std::string SetupLogText() {
    return ReadUtf16Text(Wide(SetupLog()));
}

// With "DriverFiles\" as folder, a line "F DriverFiles\PSCRIPT5.DLL", a tab and more gives
// "PSCRIPT5.DLL": 2 characters for the mark and 12 for the folder are cut off. Lines with another
// mark are passed over.
std::vector<std::string> RecordedFilesUnder(const std::wstring& listPath,
                                            const std::string& folder) {
    std::vector<std::string> names;
    const std::string list = ReadText(listPath);
    for (std::size_t start = 0; start < list.size();) {
        std::size_t end = list.find('\n', start);
        // A last line without a newline still counts; start then moves past the end and the loop
        // stops.
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(start, end - start);
        // Cuts off what follows the name, or just the carriage return; with neither present the
        // line stays whole.
        line = line.substr(0, line.find_first_of("\t\r"));
        if (line.starts_with("F " + folder)) names.push_back(line.substr(2 + folder.size()));
        start = end + 1;
    }
    return names;
}

std::string DaclText(const std::wstring& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "";
    wchar_t* text = nullptr;
    std::string sddl;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
        // Copied before the text is freed. The API allocates both the text and the descriptor for
        // the caller, so each needs its own LocalFree.
        sddl = Utf8(text);
        LocalFree(text);
    }
    LocalFree(descriptor);
    return sddl;
}

bool IsReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without this first test a missing path would
    // count as a reparse point.
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

namespace {

// A link of the host's file system, made by the host's `ln` through the
// host's names of both paths; false where there is no host (Windows).
bool PlantHostLink(const std::wstring& link, const std::wstring& target) {
    using HostName = char*(CDECL*)(const wchar_t*);
    // Through the generic function pointer type, as GetProcAddress's result is.
    const auto hostName = reinterpret_cast<HostName>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (hostName == nullptr) return false;
    char* hostLink = hostName(link.c_str());
    char* hostTarget = hostName(target.c_str());
    if (hostLink == nullptr || hostTarget == nullptr) return false;
    // Wine names the host's files in UTF-8.
    const std::wstring command = L"Z:\\bin\\ln -s \"" + Wide(hostTarget, CP_UTF8) + L"\" \"" +
                                 Wide(hostLink, CP_UTF8) + L"\"";
    // Wine hands these names out from the process heap, so they go back there, and only now that
    // the command holds its own copy.
    HeapFree(GetProcessHeap(), 0, hostLink);
    HeapFree(GetProcessHeap(), 0, hostTarget);
    return RunToEnd(command).exitCode == 0;
}

}  // namespace

bool PlantLink(const std::wstring& link, const std::wstring& target, DWORD flags) {
    // The call's word is not enough: the link also has to be found at its path before the host's
    // way is skipped.
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), flags) &&
        GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    if (!PlantHostLink(link, target)) return false;
    // The host's program may end after Wine reports it ended.
    for (int tries = 0; tries < 200 && GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES;
         ++tries)
        Sleep(50);
    // The loop gives up after 200 waits of 50 ms, about 10 seconds, so the path is looked up once
    // more for the answer.
    return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ProgramRun RunSilentUninstallerOf(const std::wstring& folder) {
    const std::wstring copy = Wide(Expanded("%TEMP%\\scrivanto-uninstall.exe"));
    // FALSE lets the copy replace one that an earlier run left behind.
    if (!CopyFileW((folder + L"Uninstall.exe").c_str(), copy.c_str(), FALSE)) {
        return ProgramRun{false, 0, "no uninstaller in the install folder"};
    }
    // The folder loses its closing backslash here: "C:\Outils\" becomes "C:\Outils". Like /D=, _?=
    // stands last and unquoted.
    const ProgramRun run =
        RunToEnd(L"\"" + copy + L"\" /S _?=" + folder.substr(0, folder.size() - 1));
    // Comes after RunToEnd because Windows does not delete a program file that is still running.
    DeleteFileW(copy.c_str());
    return run;
}

}  // namespace kestrum::testing
