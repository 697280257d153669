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
#include <thread>
#include <vector>

#include "dialog_answers.h"
#include "kestrum_library.h"
#include "message_box_watcher.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "platform/win32/unique_handles.h"
#include "print_jobs.h"
#include "settings_on_wine.h"
#include "spooler_state.h"
#include "text_file.h"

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

// cmd.exe reads a batch file's command line by its own rules, where the
// quotes that keep the name one argument for every program do not stop "&":
// this name, given to a batch Command, ran its "echo" (under Wine as on
// Windows, which both start batch files through cmd.exe). The job fails
// instead, and the Command never starts.
TEST_F(MonitorOnWine, BatchFileCommandIsRefusedSoNoNameRunsCommands) {
    const std::string injected = "C:\\scrivanto-injected.txt";
    RemoveFile(injected);
    // Before the refusal it ran the job receiver, and the job arrived.
    const std::string batch = LayoutFolder() + "convert.cmd";
    WriteText(WideFromUtf8(batch), "@\"%~dp0Scrivanto.exe\" %*\r\n");
    SetCommand(batch);
    const std::wstring name =
        L"Report\\\" & echo INJECTED> " + WideFromUtf8(injected) + L" & rem \"";

    const PrintResult result = PrintRaw(RandomBytes(4096), name.c_str());

    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.ended);
    EXPECT_NE(result.error, 0u);
    EXPECT_FALSE(m_received.Arrived());
    EXPECT_FALSE(PathExists(injected)) << "the document name ran a command";
    RemoveFile(batch);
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

// A PostScript job whose every page holds far more than the pipe, so the
// monitor can hand each page over only while the program takes it.
std::vector<char> PaddedJob(int pages) {
    std::string job =
        "%!PS-Adobe-3.0\n%%Title: Delay\n%%Pages: " + std::to_string(pages) + "\n%%EndComments\n";
    const std::string padding = "%" + std::string(78, '.') + "\n";
    for (int page = 1; page <= pages; ++page) {
        job += "%%Page: " + std::to_string(page) + " " + std::to_string(page) + "\n";
        for (int line = 0; line < 1000; ++line) job += padding;
        job += "/Helvetica findfont 20 scalefont setfont 72 700 moveto (Page " +
               std::to_string(page) + ") show showpage\n";
    }
    job += "%%EOF\n";
    return {job.begin(), job.end()};
}

// The user answers the real program's options dialog only after the port's
// Delay, with a double click, yet the job ends well and the PDF has every
// page (the checking script counts them in monitor-layout\pdf\Delay für
// José.pdf).
TEST_F(MonitorOnWine, DialogAnsweredAfterTheDelayStillGetsEveryPage) {
    const std::string output = LayoutFolder() + "pdf\\";
    CreateDirectoryA(output.c_str(), nullptr);
    ConversionSettings settings = Defaults();
    settings.saveAs = 1;  // "Specific Folder": no save dialog
    settings.specificFolder = output;
    settings.afterFinished = 2;  // "DoNothing"
    ASSERT_TRUE(Save(settings));
    SetCommand(LayoutFolder() + "product\\Scrivanto.exe");
    const DWORD delay = 2;
    SetPortValue("Delay", REG_DWORD, &delay, sizeof delay);

    DWORD program = 0;
    UniqueKernelHandle process;
    std::thread user([&] {
        const HWND options = WaitForDialog(L"Scrivanto");
        if (options == nullptr) return;
        GetWindowThreadProcessId(options, &program);
        process = UniqueKernelHandle(
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, program));
        Sleep(2 * delay * 1000);
        // A double click: the second OK waits in the queue while the first
        // converts, and must not start a conversion of its own.
        PostMessageW(options, WM_COMMAND, IDOK, 0);
        PostMessageW(options, WM_COMMAND, IDOK, 0);
    });
    const PrintResult result = PrintRaw(PaddedJob(20), L"Delay f\u00fcr Jos\u00e9");
    user.join();
    ASSERT_TRUE(process) << "the options dialog never showed";
    EXPECT_TRUE(result.ended) << result.error;

    // A job cut short says so in a message box, which would hold the
    // program; exit status 6 tells of it all the same.
    const MessageBoxWatcher boxes(program);
    EXPECT_EQ(WaitForSingleObject(process.Get(), 120000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u) << BoxTexts(boxes.Boxes());
    // The copy of the job went with the run's private folders.
    WIN32_FIND_DATAW found;
    const HANDLE left = FindFirstFileW(
        WideFromUtf8(TemporaryFolder() + "Scrivanto\\run-" + std::to_string(program) + "-*")
            .c_str(),
        &found);
    EXPECT_EQ(left, INVALID_HANDLE_VALUE) << "a run folder is left";
    if (left != INVALID_HANDLE_VALUE) FindClose(left);
    RemoveFile(UserSettings().file);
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
