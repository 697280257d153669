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

// The texts of the boxes seen so far, to say why a call failed.
std::string Texts(const std::vector<SeenBox>& boxes) {
    std::string texts;
    for (const SeenBox& box : boxes) texts += "[" + box.text + "] ";
    return texts;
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
    ASSERT_EQ(kestrum.InstallPrinter(nullptr, 0x7FFFFFFF, -1), 0) << Texts(watcher.Boxes());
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

}  // namespace
}  // namespace kestrum::testing
