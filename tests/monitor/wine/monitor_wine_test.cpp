// SPDX-License-Identifier: AGPL-3.0-or-later
// Installs the printer with Kestrum.dll and the real monitor, with a job
// receiver standing in for Scrivanto.exe, then prints RAW jobs through Wine's
// spooler the way any application does. Wine runs the monitor inside this
// process, within EndDocPrinter.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <optional>
#include <string>
#include <vector>

#include "kestrum_library.h"
#include "print_jobs.h"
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
    return ProgramFolder() + "monitor-layout\\";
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
        m_received.Clear();
    }

    const ReceivedJob m_received{LayoutFolder()};
    static KestrumLibrary* s_kestrum;
};

KestrumLibrary* MonitorOnWine::s_kestrum = nullptr;

TEST_F(MonitorOnWine, LargeRawJobReachesTheProgramWholeWithItsTitle) {
    ExpectRawJobArrivesWhole(m_received, kLargeJobBytes, kDocumentName, kDocumentNameUtf8);
}

TEST_F(MonitorOnWine, JobWithoutNameStartsTheProgramWithoutTitle) {
    ASSERT_TRUE(PrintRaw({'%', '!', '\n'}, L"").ended);
    EXPECT_EQ(m_received.WaitForArguments(), std::optional<std::string>(""));
}

// The port pages of a printer's properties list ports at level 2 and read
// every text of every record; one left empty crashed the calling program.
TEST_F(MonitorOnWine, PortListsOfBothLevelsNameThePortAndItsMonitor) {
    for (const DWORD level : {1u, 2u}) {
        DWORD needed = 0;
        DWORD count = 0;
        EnumPortsW(nullptr, level, nullptr, 0, &needed, &count);
        ASSERT_GT(needed, 0u) << level;
        std::vector<BYTE> buffer(needed);
        ASSERT_TRUE(EnumPortsW(nullptr, level, buffer.data(), needed, &needed, &count))
            << level << " " << GetLastError();
        const std::size_t stride = level == 1 ? sizeof(PORT_INFO_1W) : sizeof(PORT_INFO_2W);
        bool found = false;
        for (DWORD i = 0; i < count; ++i) {
            const BYTE* record = buffer.data() + i * stride;
            // Both levels begin with the port's name.
            const wchar_t* name = reinterpret_cast<const PORT_INFO_1W*>(record)->pName;
            if (name == nullptr || std::wstring(name) != L"ScrivantoPort") continue;
            found = true;
            if (level == 1) continue;
            const auto* info = reinterpret_cast<const PORT_INFO_2W*>(record);
            ASSERT_NE(info->pMonitorName, nullptr);
            ASSERT_NE(info->pDescription, nullptr);
            EXPECT_EQ(std::wstring(info->pMonitorName), L"ScrivantoPort");
            EXPECT_EQ(std::wstring(info->pDescription), L"Scrivanto PDF printer port");
            EXPECT_NE(info->fPortType & PORT_TYPE_WRITE, 0u);
        }
        EXPECT_TRUE(found) << level;
    }
}

TEST_F(MonitorOnWine, MissingProgramFailsTheJobAndTheQueueKeepsWorking) {
    ExpectMissingProgramFailsTheJobOnly(m_received, LayoutFolder() + "Scrivanto.exe");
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
