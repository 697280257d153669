// SPDX-License-Identifier: AGPL-3.0-or-later
// Installs the printer with Kestrum.dll and the real monitor, with a job
// receiver standing in for Scrivanto.exe, then prints RAW jobs through Wine's
// spooler the way any application does. Wine runs the monitor inside this
// process, within EndDocPrinter.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kestrum_library.h"
#include "spooler_state.h"

namespace kestrum::testing {
namespace {

// A name outside every ANSI code page, with characters the command line
// must keep inside one argument.
const wchar_t kDocumentName[] =
    L"Bericht \u00fcber Gr\u00f6\u00dfe \"Q3\" \u041e\u0442\u0447\u0451\u0442 \u20ac "
    L"\u5831\u544a\\";
const char kDocumentNameUtf8[] =
    "Bericht \xc3\xbc"
    "ber Gr\xc3\xb6\xc3\x9f"
    "e \"Q3\" \xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82 "
    "\xe2\x82\xac \xe5\xa0\xb1\xe5\x91\x8a\\";
constexpr std::size_t kLargeJobBytes = 20u * 1024 * 1024;

std::string LayoutFolder() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    folder.erase(folder.rfind('\\') + 1);
    return folder + "monitor-layout\\";
}

std::vector<char> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

void SetPortValue(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void SetCommand(const std::string& program) {
    SetPortValue("Command", REG_SZ, program.c_str(), static_cast<DWORD>(program.size() + 1));
}

struct PrintResult {
    bool started = false;
    bool written = false;
    bool ended = false;
    DWORD error = 0;  // of the first call that failed
};

// One RAW job through the spooler, as an application prints it.
PrintResult PrintRaw(const std::vector<char>& data, const wchar_t* documentName) {
    PrintResult result;
    wchar_t printerName[] = L"Scrivanto";
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName, &printer, nullptr)) {
        result.error = GetLastError();
        return result;
    }
    std::wstring name = documentName;
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W document{name.data(), nullptr, dataType};
    result.started = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&document)) != 0;
    if (!result.started) result.error = GetLastError();
    result.written = result.started;
    for (std::size_t offset = 0; result.written && offset < data.size();) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(data.size() - offset, 1 << 20));
        DWORD written = 0;
        result.written =
            WritePrinter(printer, const_cast<char*>(data.data() + offset), chunk, &written) != 0 &&
            written == chunk;
        if (!result.written) result.error = GetLastError();
        offset += chunk;
    }
    if (result.started) {
        result.ended = EndDocPrinter(printer) != 0;
        if (!result.ended && result.error == 0) result.error = GetLastError();
    }
    ClosePrinter(printer);
    return result;
}

std::vector<char> RandomBytes(std::size_t size) {
    std::mt19937 generator(20261216);
    std::vector<char> bytes(size);
    for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

class MonitorOnWine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_kestrum = new KestrumLibrary(LayoutFolder() + "Kestrum.dll");
        ASSERT_TRUE(s_kestrum->Loaded()) << GetLastError();
        ASSERT_EQ(s_kestrum->InstallPrinter(nullptr), 0);
    }
    static void TearDownTestSuite() {
        s_kestrum->RemovePrinter(nullptr);
        delete s_kestrum;
        s_kestrum = nullptr;
    }
    void SetUp() override {
        SetCommand(LayoutFolder() + "Scrivanto.exe");
        const DWORD delay = 300;
        SetPortValue("Delay", REG_DWORD, &delay, sizeof delay);
        DeleteFileA(Received().c_str());
        DeleteFileA(ReceivedArguments().c_str());
    }

    static std::string Received() { return LayoutFolder() + "received.bin"; }
    static std::string ReceivedArguments() { return LayoutFolder() + "received-args.txt"; }

    // The receiver's arguments once it has taken the whole job; it runs on
    // after the job ends, so this waits for it, a minute at most.
    static std::optional<std::string> WaitForReceiver() {
        for (int tries = 0; tries < 600; ++tries) {
            if (GetFileAttributesA(ReceivedArguments().c_str()) != INVALID_FILE_ATTRIBUTES) {
                const std::vector<char> arguments = ReadFileBytes(ReceivedArguments());
                return std::string(arguments.begin(), arguments.end());
            }
            Sleep(100);
        }
        return std::nullopt;
    }

    static KestrumLibrary* s_kestrum;
};

KestrumLibrary* MonitorOnWine::s_kestrum = nullptr;

TEST_F(MonitorOnWine, LargeRawJobReachesTheProgramWholeWithItsTitle) {
    const std::vector<char> job = RandomBytes(kLargeJobBytes);

    const PrintResult result = PrintRaw(job, kDocumentName);

    ASSERT_TRUE(result.ended) << "error " << result.error;
    EXPECT_EQ(WaitForReceiver(), std::string("--title\n") + kDocumentNameUtf8 + "\n");
    const std::vector<char> received = ReadFileBytes(Received());
    EXPECT_EQ(received.size(), job.size());
    EXPECT_TRUE(received == job) << "the bytes differ";
}

TEST_F(MonitorOnWine, JobWithoutNameStartsTheProgramWithoutTitle) {
    ASSERT_TRUE(PrintRaw({'%', '!', '\n'}, L"").ended);
    EXPECT_EQ(WaitForReceiver(), std::optional<std::string>(""));
}

TEST_F(MonitorOnWine, MissingProgramFailsTheJobAndTheQueueKeepsWorking) {
    SetCommand("C:\\no such folder\\Scrivanto.exe");

    const PrintResult failed = PrintRaw(RandomBytes(4096), L"lost");

    // Wine's spooler reports a failure of its own in place of the monitor's.
    EXPECT_TRUE(failed.started);
    EXPECT_FALSE(failed.ended);
    EXPECT_NE(failed.error, 0u);
    EXPECT_EQ(GetFileAttributesA(Received().c_str()), INVALID_FILE_ATTRIBUTES);

    SetCommand(LayoutFolder() + "Scrivanto.exe");
    const std::vector<char> job = RandomBytes(100 * 1024);
    ASSERT_TRUE(PrintRaw(job, L"after").ended);
    EXPECT_EQ(WaitForReceiver(), "--title\nafter\n");
    EXPECT_TRUE(ReadFileBytes(Received()) == job);
}

TEST_F(MonitorOnWine, ProgramThatStopsReadingEndsTheJobAfterTheDelay) {
    SetCommand(LayoutFolder() + "stalled_receiver.exe");
    const DWORD delay = 2;
    SetPortValue("Delay", REG_DWORD, &delay, sizeof delay);

    // Far more than the pipe holds, so the monitor must wait for the program.
    const PrintResult result = PrintRaw(RandomBytes(4u * 1024 * 1024), L"stalled");

    // The job ends instead of waiting for the program, and fails.
    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.ended);
    EXPECT_NE(result.error, 0u);
}

TEST(MonitorRemovalOnWine, UninstallLeavesNothingBehind) {
    const KestrumLibrary kestrum(LayoutFolder() + "Kestrum.dll");
    ASSERT_TRUE(kestrum.Loaded());
    ASSERT_EQ(kestrum.InstallPrinter(nullptr), 0);
    ASSERT_TRUE(PortListed());

    ASSERT_EQ(kestrum.RemovePrinter(nullptr), 0);

    for (const Queue& queue : LocalQueues()) EXPECT_NE(queue.name, "Scrivanto");
    EXPECT_FALSE(PortListed());
    EXPECT_FALSE(MonitorRegistered());
    EXPECT_FALSE(DriverRegistered());
    EXPECT_FALSE(KeyExists(kMonitorKey));
    char system[MAX_PATH + 1] = {};
    GetSystemDirectoryA(system, sizeof system);
    EXPECT_EQ(GetFileAttributesA((std::string(system) + "\\Tavrolmonnt.dll").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace kestrum::testing
