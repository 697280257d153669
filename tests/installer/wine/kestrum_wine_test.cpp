// SPDX-License-Identifier: AGPL-3.0-or-later
// Loads Kestrum.dll the way a setup program does and runs it against Wine's
// own spooler and registry. Each test leaves the spooler as it found it.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <string>
#include <vector>

#include "kestrum_library.h"
#include "message_box_watcher.h"
#include "spooler_state.h"
#include "text_file.h"

namespace kestrum::testing {
namespace {

std::string LayoutFolder(const char* variant) {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    folder.erase(folder.rfind('\\') + 1);
    return folder + "kestrum-layout\\" + variant + "\\";
}

// Kestrum.dll of one layout.
class LayoutKestrum : public KestrumLibrary {
public:
    explicit LayoutKestrum(const char* variant)
        : KestrumLibrary(LayoutFolder(variant) + "Kestrum.dll") {}
};

void ExpectPortValues(const std::string& programPath) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    char command[MAX_PATH + 1] = {};
    DWORD type = 0;
    DWORD size = sizeof command;
    EXPECT_EQ(
        RegQueryValueExA(key, "Command", nullptr, &type, reinterpret_cast<BYTE*>(command), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(size, programPath.size() + 1);
    EXPECT_EQ(std::string(command), programPath);
    const std::pair<const char*, DWORD> numbers[] = {
        {"Delay", 300}, {"RunUser", 1}, {"ShowWindow", 0}};
    for (const auto& [name, expected] : numbers) {
        DWORD value = 0xFFFFFFFF;
        size = sizeof value;
        EXPECT_EQ(
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS)
            << name;
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << name;
        EXPECT_EQ(size, sizeof(DWORD)) << name;
        EXPECT_EQ(value, expected) << name;
    }
    RegCloseKey(key);
}

// A window handle that no longer names a window.
HWND StaleWindow() {
    HWND window = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    DestroyWindow(window);
    return window;
}

TEST(KestrumOnWine, ExportsAreFoundByTheirUndecoratedNames) {
    const LayoutKestrum kestrum("complete");
    ASSERT_TRUE(kestrum.Loaded()) << GetLastError();
    for (const char* name : {"InstallPrinter", "IsInstalled", "RemovePrinter"}) {
        EXPECT_NE(kestrum.Find(name), nullptr) << name;
    }
    EXPECT_EQ(kestrum.Find("_InstallPrinter@12"), nullptr);
}

TEST(KestrumOnWine, InstallsTheQueueOnItsDriverAndPortThenRemovesEverything) {
    const LayoutKestrum kestrum("complete");
    ASSERT_TRUE(kestrum.Loaded());
    const MessageBoxWatcher watcher;

    ASSERT_EQ(kestrum.IsInstalled(nullptr), 1) << "the prefix already has the printer";
    ASSERT_EQ(kestrum.InstallPrinter(nullptr, 0x7FFFFFFF, -1), 0) << BoxTexts(watcher.Boxes());
    EXPECT_EQ(kestrum.IsInstalled(nullptr, -12345, 42), 0);

    int queues = 0;
    for (const Queue& queue : LocalQueues()) {
        if (queue.name != "Scrivanto") continue;
        ++queues;
        EXPECT_EQ(queue.driver, kDriverName);
        EXPECT_EQ(queue.port, "ScrivantoPort");
        EXPECT_EQ(queue.processor, "WinPrint");
        EXPECT_EQ(queue.dataType, "RAW");
        EXPECT_NE(queue.attributes & PRINTER_ATTRIBUTE_DIRECT, 0u);
    }
    EXPECT_EQ(queues, 1);
    EXPECT_TRUE(DriverRegistered());
    EXPECT_TRUE(MonitorRegistered());
    ExpectPortValues(LayoutFolder("complete") + "Scrivanto.exe");

    EXPECT_EQ(kestrum.RemovePrinter(nullptr, 1, 2), 0);
    EXPECT_EQ(kestrum.IsInstalled(nullptr), 1);
    EXPECT_FALSE(DriverRegistered());
    EXPECT_FALSE(MonitorRegistered());
    EXPECT_FALSE(PortKeyExists());
    for (const SeenBox& box : watcher.Boxes()) ADD_FAILURE() << "unexpected box: " << box.text;
}

// `from`'s files and folders, recursively, into `to` (both ending in a
// backslash); folders already there are used as they are.
bool CopyFolder(const std::wstring& from, const std::wstring& to) {
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        copied = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                     ? CopyFolder(from + name + L"\\", to + name + L"\\")
                     : CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) != 0;
    } while (copied && FindNextFileW(search, &found));
    FindClose(search);
    return copied;
}

// The long form of the port's "Command": the program the monitor starts.
std::wstring PortCommandLongForm() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    wchar_t command[MAX_PATH + 1] = {};
    DWORD size = sizeof command - sizeof(wchar_t);
    const LSTATUS status = RegQueryValueExW(key, L"Command", nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(command), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return {};
    wchar_t longForm[32768] = {};
    const DWORD length = GetLongPathNameW(command, longForm, 32768);
    return length == 0 || length >= 32768 ? std::wstring() : std::wstring(longForm, length);
}

// Install folders a setup may be given: one the ANSI code page cannot spell,
// and one whose driver files lie beyond MAX_PATH in their long form.
TEST(KestrumOnWine, InstallsFromFoldersOutsideTheCodePageAndNearThePathLimit) {
    const std::wstring programs = L"C:\\\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B\\";
    const std::wstring deep =
        L"C:\\" + std::wstring(110, L'd') + L"\\" + std::wstring(110, L'e') + L"\\";
    const std::wstring folders[] = {
        programs + L"Jos\u00E9\\",
        deep + L"Scrivanto\\",
    };
    wchar_t program[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring layout(program);
    layout.erase(layout.rfind(L'\\') + 1);
    layout += L"kestrum-layout\\complete\\";
    CreateDirectoryW(programs.c_str(), nullptr);
    CreateDirectoryW(deep.substr(0, deep.find(L'\\', 3) + 1).c_str(), nullptr);
    CreateDirectoryW(deep.c_str(), nullptr);
    for (const std::wstring& folder : folders) {
        SCOPED_TRACE(::testing::Message() << folder.size() << " characters");
        // A setup writes the deep files through the long-path form.
        ASSERT_TRUE(CopyFolder(layout, L"\\\\?\\" + folder)) << GetLastError();
        const KestrumLibrary kestrum(folder + L"Kestrum.dll");
        ASSERT_TRUE(kestrum.Loaded()) << GetLastError();
        const MessageBoxWatcher watcher;
        EXPECT_EQ(kestrum.InstallPrinter(nullptr), 0) << BoxTexts(watcher.Boxes());
        EXPECT_TRUE(PortCommandLongForm() == folder + L"Scrivanto.exe");
        EXPECT_EQ(kestrum.RemovePrinter(nullptr), 0) << BoxTexts(watcher.Boxes());
        EXPECT_FALSE(DriverRegistered());
    }
}

TEST(KestrumOnWine, MissingDriverFileIsShownEvenWithAStaleOwnerAndUndone) {
    const LayoutKestrum kestrum("missing-file");
    ASSERT_TRUE(kestrum.Loaded());
    const HWND stale = StaleWindow();
    ASSERT_FALSE(IsWindow(stale));
    std::vector<SeenBox> boxes;
    {
        const MessageBoxWatcher watcher;
        EXPECT_EQ(kestrum.InstallPrinter(stale, -1, -1), 1);
        boxes = watcher.Boxes();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Installing printer");
    EXPECT_EQ(boxes[0].text, "Printer installation error 2 -1202 (2)");

    EXPECT_EQ(kestrum.IsInstalled(stale), 1);
    EXPECT_FALSE(DriverRegistered());
    EXPECT_FALSE(MonitorRegistered());
    // Only the monitor file stays; removal takes it away.
    const MessageBoxWatcher watcher;
    EXPECT_EQ(kestrum.RemovePrinter(stale), 0);
    EXPECT_TRUE(watcher.Boxes().empty());
}

// The switch a silent setup sets for its own process before it loads the
// library, set for this test alone.
class SilentSetupLog {
public:
    explicit SilentSetupLog(const std::wstring& path) {
        SetEnvironmentVariableW(L"SCRIVANTO_SETUP_LOG", path.c_str());
    }
    ~SilentSetupLog() { SetEnvironmentVariableW(L"SCRIVANTO_SETUP_LOG", nullptr); }
    SilentSetupLog(const SilentSetupLog&) = delete;
    SilentSetupLog& operator=(const SilentSetupLog&) = delete;
};

// A silent setup must never wait for a click: its failure goes to the end of
// its log, after what the setup wrote there, in the log's UTF-16 (a log
// Kestrum starts gets the byte-order mark), and a log that cannot be written
// still shows no box.
TEST(KestrumOnWine, SilentSetupGetsTheFailureInItsLogNotInABox) {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring folder =
        std::wstring(temp) + L"Jos\u00e9 \u041e\u0442\u0447\u0451\u0442\u044b 2026";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring started = folder + L"\\setup.log";
    const std::wstring fresh = folder + L"\\new.log";
    WriteUtf16Text(started, "setup: Jos\xc3\xa9 started\r\n");
    DeleteFileW(fresh.c_str());
    const LayoutKestrum kestrum("missing-file");
    ASSERT_TRUE(kestrum.Loaded());

    for (const std::wstring& path : {started, fresh, folder + L"\\missing folder\\setup.log"}) {
        const SilentSetupLog silent(path);
        const MessageBoxWatcher watcher;
        EXPECT_EQ(kestrum.InstallPrinter(nullptr, 0, 0), 1);
        EXPECT_EQ(BoxTexts(watcher.Boxes()), "");
        EXPECT_EQ(kestrum.RemovePrinter(nullptr, 0, 0), 0);
    }
    const std::string failure = "Installing printer: Printer installation error 2 -1202 (2)\r\n";
    EXPECT_EQ(ReadUtf16Text(started), "setup: Jos\xc3\xa9 started\r\n" + failure);
    EXPECT_EQ(ReadUtf16Text(fresh), failure);
    DeleteFileW(started.c_str());
    DeleteFileW(fresh.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace kestrum::testing
