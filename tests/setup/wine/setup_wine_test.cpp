// SPDX-License-Identifier: AGPL-3.0-or-later
// The setup program under Wine, in a prefix made for this run alone
// (wine-env fresh): it stops without Wine's PostScript driver, installs
// silently, refuses a second installation, the printer it installs takes
// RAW and GDI jobs to the port's program (a job receiver in place of
// Scrivanto.exe, then Scrivanto.exe itself through its dialog), and the
// silent uninstaller leaves nothing behind. The suites run in this order,
// each on what the one before left.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_answers.h"
#include "message_box_watcher.h"
#include "print_jobs.h"
#include "setup_runs.h"
#include "spooler_state.h"
#include "text_file.h"

namespace kestrum::testing {
namespace {

const wchar_t kDocumentName[] = L"Bericht \u00fcber Gr\u00f6\u00dfe";
const char kDocumentNameUtf8[] =
    "Bericht \xc3\xbc"
    "ber Gr\xc3\xb6\xc3\x9f"
    "e";
constexpr std::size_t kLargeJobBytes = 20u * 1024 * 1024;

// Of the edition this tree builds.
const char kGhostscriptDll[] = SETUP_GHOSTSCRIPT_DLL;
const char kMonitorFolder[] = SETUP_MONITOR_FOLDER;

// Where the setup installs when not told otherwise.
std::string InstallFolder() {
    return Expanded("%ProgramFiles%\\Tavrol\\Scrivanto\\");
}

std::string SystemFolder() {
    char system[MAX_PATH + 1] = {};
    GetSystemDirectoryA(system, sizeof system);
    return std::string(system) + "\\";
}

// The spooler's folder of the driver files in use (version 3).
std::string DriverFolder() {
    char folder[MAX_PATH + 1] = {};
    DWORD needed = 0;
    GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof folder,
                               &needed);
    return std::string(folder) + "\\3\\";
}

std::string PortCommand() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPortKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    char command[MAX_PATH + 1] = {};
    DWORD size = sizeof command - 1;
    RegQueryValueExA(key, "Command", nullptr, nullptr, reinterpret_cast<BYTE*>(command), &size);
    RegCloseKey(key);
    return command;
}

// Wine's driver is the one file the setup takes from the system under Wine.
class WineDriverHidden {
public:
    WineDriverHidden() { MoveFileA(Driver().c_str(), Hidden().c_str()); }
    ~WineDriverHidden() { MoveFileA(Hidden().c_str(), Driver().c_str()); }
    WineDriverHidden(const WineDriverHidden&) = delete;
    WineDriverHidden& operator=(const WineDriverHidden&) = delete;

private:
    static std::string Driver() { return DriverFolder() + "wineps.drv"; }
    static std::string Hidden() { return DriverFolder() + "wineps.drv.hidden"; }
};

TEST(SetupWithoutWineDriver, StopsSilentlyAndLeavesNothing) {
    ASSERT_TRUE(FileExists(DriverFolder() + "wineps.drv")) << "a Wine prefix has its driver";
    ProgramRun run;
    {
        const WineDriverHidden hidden;
        run = RunSilentSetup();
    }

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_EQ(run.boxes, "");
    EXPECT_FALSE(PrinterListed());
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_FALSE(FileExists(InstallFolder()));
    EXPECT_FALSE(FileExists(Expanded("%ProgramFiles%\\Tavrol")));
}

// A folder planted where the setup copies the monitor makes Kestrum's copy
// step fail: a silent setup says so in its log and its exit code, never in a
// box, and takes its files back.
TEST(SetupWithFailingKestrumStep, EndsSilentlyWithTheStepInTheLog) {
    const std::string planted = SystemFolder() + "Tavrolmonnt.dll";
    ASSERT_TRUE(CreateDirectoryA(planted.c_str(), nullptr));
    DeleteFileA(SetupLog().c_str());
    const ProgramRun run = RunSilentSetup();
    RemoveDirectoryA(planted.c_str());

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.boxes, "");
    const std::string log = SetupLogText();
    EXPECT_NE(log.find("Installing printer: "), std::string::npos) << log;
    EXPECT_NE(log.find(" -2002 ("), std::string::npos) << log;
    EXPECT_FALSE(PrinterListed());
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_FALSE(FileExists(InstallFolder()));
}

// Folders an uninstaller must never empty: the setup refuses them before it
// places anything.
TEST(SetupIntoSystemFolder, IsRefusedAndChangesNothing) {
    for (const std::string& folder : {Expanded("%WINDIR%"), Expanded("%WINDIR%\\Fonts"),
                                      SystemFolder().substr(0, 3), Expanded("%ProgramFiles%")}) {
        DeleteFileA(SetupLog().c_str());
        const ProgramRun run = RunSilentSetupInto(folder);

        ASSERT_TRUE(run.finished) << folder << run.boxes;
        EXPECT_EQ(run.exitCode, 2u) << folder << SetupLogText();
        EXPECT_EQ(run.boxes, "") << folder;
        EXPECT_NE(SetupLogText().find("cannot be installed in"), std::string::npos) << folder;
        for (const char* file : {"\\Scrivanto.exe", "\\Kestrum.dll", "\\Scrivanto-installed.txt",
                                 "\\Uninstall.exe", "\\DriverFiles"}) {
            EXPECT_FALSE(FileExists(folder + file)) << folder << file;
        }
        EXPECT_FALSE(PrinterListed());
        EXPECT_FALSE(KeyExists(kUninstallKey));
    }
    EXPECT_TRUE(FileExists(Expanded("%WINDIR%\\Fonts")));
}

// The one silent installation the suites below share, made by the first
// of them.
const ProgramRun& Installation() {
    static const ProgramRun installation = RunSilentSetup();
    return installation;
}

class SetupOnWine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Installation().finished) << Installation().boxes;
        ASSERT_EQ(Installation().exitCode, 0u) << Installation().boxes;
    }
};

TEST_F(SetupOnWine, InstallsSilentlyWithEveryPart) {
    EXPECT_EQ(Installation().boxes, "");
    const std::vector<Queue> queues = LocalQueues();
    const auto printer = std::find_if(queues.begin(), queues.end(),
                                      [](const Queue& queue) { return queue.name == "Scrivanto"; });
    ASSERT_NE(printer, queues.end());
    EXPECT_EQ(printer->driver, kDriverName);
    EXPECT_EQ(printer->port, "ScrivantoPort");
    EXPECT_TRUE(PortListed());
    EXPECT_TRUE(MonitorRegistered());
    EXPECT_TRUE(DriverRegistered());
    EXPECT_TRUE(FileExists(SystemFolder() + "Tavrolmonnt.dll"));
    EXPECT_EQ(PortCommand(), InstallFolder() + "Scrivanto.exe");
    for (const std::string& file :
         {std::string("Scrivanto.exe"), std::string("Kestrum.dll"), std::string(kGhostscriptDll),
          std::string("Uninstall.exe"), std::string("DriverFiles\\ScrivantoPRN.PPD"),
          std::string(kMonitorFolder) + "Tavrolmonnt.dll"}) {
        EXPECT_TRUE(FileExists(InstallFolder() + file)) << file;
    }
    EXPECT_TRUE(KeyExists(kUninstallKey));
}

TEST_F(SetupOnWine, SecondSetupStopsAndKeepsTheInstallation) {
    const ProgramRun second = RunSilentSetup();

    ASSERT_TRUE(second.finished) << second.boxes;
    EXPECT_EQ(second.exitCode, 2u);
    EXPECT_EQ(second.boxes, "");
    EXPECT_TRUE(PrinterListed());
    EXPECT_EQ(PortCommand(), InstallFolder() + "Scrivanto.exe");
}

// Jobs go to the receiver in place of Scrivanto.exe.
class PrintingOnWine : public SetupOnWine {
protected:
    void SetUp() override {
        SetupOnWine::SetUp();
        SetCommand(ReceiverFolder() + "job_receiver.exe");
        m_received.Clear();
    }
    static std::string ReceiverFolder() { return ProgramFolder() + "receiver\\"; }

    const ReceivedJob m_received{ReceiverFolder()};
};

TEST_F(PrintingOnWine, LargeRawJobArrivesWhole) {
    ExpectRawJobArrivesWhole(m_received, kLargeJobBytes, kDocumentName, kDocumentNameUtf8);
}

TEST_F(PrintingOnWine, MissingProgramFailsTheJobAndTheQueueKeepsWorking) {
    ExpectMissingProgramFailsTheJobOnly(m_received, ReceiverFolder() + "job_receiver.exe");
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Wine's driver stands for Windows' one: its configuration module gives the
// printer's settings, and with the PPD it renders the pages.
TEST_F(PrintingOnWine, GdiDocumentArrivesAsPostScriptWithItsName) {
    const ProgramRun run =
        RunToEnd(L"\"" + Wide(ProgramFolder()) + L"gdi_print_job.exe\" \"" + kDocumentName + L"\"");

    ASSERT_TRUE(run.finished) << run.boxes;
    ASSERT_EQ(run.exitCode, 0u) << "the failing call is on standard error " << run.boxes;
    EXPECT_EQ(m_received.WaitForArguments(), std::string("--title\n") + kDocumentNameUtf8 + "\n");
    const std::vector<char> bytes = m_received.Bytes();
    const std::string job(bytes.begin(), bytes.end());
    EXPECT_EQ(job.rfind("%!PS-Adobe-3.0", 0), 0u) << job.substr(0, 80);
    EXPECT_EQ(Count(job, "\n%%Page: "), 2u);
    EXPECT_NE(job.find("\n%%EOF"), std::string::npos);
}

// The whole way of a printed document on Windows: an application prints
// through GDI, the installed Scrivanto.exe shows its dialog, the user
// confirms it and names the file, and the PDF holds the pages.
class DialogPrintingOnWine : public SetupOnWine {
protected:
    void SetUp() override {
        SetupOnWine::SetUp();
        SetCommand(InstallFolder() + "Scrivanto.exe");
        // Nothing to open the PDF with here: nothing opens it afterwards.
        const std::string folder = Expanded("%APPDATA%\\Tavrol\\Scrivanto\\");
        CreateDirectoryA(Expanded("%APPDATA%\\Tavrol").c_str(), nullptr);
        CreateDirectoryA(folder.c_str(), nullptr);
        WritePrivateProfileStringA("General Settings", "AfterFinished", "2",
                                   (folder + "Settings.ini").c_str());
    }
};

TEST_F(DialogPrintingOnWine, GdiDocumentBecomesAPdfThroughTheDialog) {
    const std::string pdf = Expanded("%TEMP%\\printed through the dialog.pdf");
    DeleteFileA(pdf.c_str());
    std::wstring commandLine =
        L"\"" + Wide(ProgramFolder()) + L"gdi_print_job.exe\" \"" + kDocumentName + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION printing{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &printing));

    const HWND options = WaitForDialog(L"Scrivanto");
    std::wstring proposed;
    HANDLE scrivanto = nullptr;
    if (options != nullptr) {
        DWORD processId = 0;
        GetWindowThreadProcessId(options, &processId);
        scrivanto = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
        wchar_t button[32] = {};
        GetDlgItemTextW(options, IDOK, button, 32);
        EXPECT_EQ(std::wstring(button), L"Create PDF");
        PostMessageW(options, WM_COMMAND, IDOK, 0);
        proposed = AnswerSaveDialog(Wide(pdf)).value_or(L"");
    }
    // The printing application is done once the job was handed over; the
    // PDF is there once Scrivanto.exe has ended.
    const bool finished = WaitForSingleObject(printing.hProcess, kProgramMilliseconds) == 0;
    if (!finished) TerminateProcess(printing.hProcess, 1);
    DWORD exitCode = 1;
    GetExitCodeProcess(printing.hProcess, &exitCode);
    CloseHandle(printing.hThread);
    CloseHandle(printing.hProcess);
    DWORD scrivantoExit = 1;
    if (scrivanto != nullptr) {
        WaitForSingleObject(scrivanto, kProgramMilliseconds);
        GetExitCodeProcess(scrivanto, &scrivantoExit);
        CloseHandle(scrivanto);
    }

    ASSERT_NE(options, nullptr) << "no options dialog for the printed document";
    EXPECT_TRUE(finished);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(scrivantoExit, 0u);
    EXPECT_EQ(proposed.rfind(kDocumentName, 0), 0u) << "the document's name proposes the file's";
    HANDLE file = CreateFileA(pdf.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << pdf;
    std::string content(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &read, nullptr);
    CloseHandle(file);
    EXPECT_EQ(content.rfind("%PDF-", 0), 0u);
    // Ghostscript writes "/Type/Page", libqpdf (a job converted in parts)
    // "/Type /Page".
    const auto pageObjects = [&](const char* type) {
        return Count(content, std::string("/Type/") + type) +
               Count(content, std::string("/Type /") + type);
    };
    EXPECT_EQ(pageObjects("Page") - pageObjects("Pages"), 2u) << "the two printed pages";
    // The document information's title, in the metadata's UTF-8.
    EXPECT_NE(content.find(std::string("<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>") +
                           kDocumentNameUtf8 + "</rdf:li>"),
              std::string::npos);
}

TEST(UninstallerOnWine, SilentUninstallLeavesNothingBehind) {
    const std::string folder = InstallFolder();
    const ProgramRun run = RunSilentUninstallerOf(Wide(folder));

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.boxes, "");
    EXPECT_FALSE(PrinterListed());
    EXPECT_FALSE(PortListed());
    EXPECT_FALSE(MonitorRegistered());
    EXPECT_FALSE(DriverRegistered());
    for (const char* key : {kPortKey, kMonitorKey, kUninstallKey}) {
        EXPECT_FALSE(KeyExists(key)) << key;
    }
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(Expanded("%ProgramFiles%\\Tavrol")));
    EXPECT_FALSE(FileExists(SystemFolder() + "Tavrolmonnt.dll"));
    for (const char* file : {"PSCRIPT5.DLL", "PS5UI.DLL", "PSCRIPT.HLP", "ScrivantoPRN.PPD",
                             "PSCRIPT.NTF", "PSCRPTFE.NTF"}) {
        EXPECT_FALSE(FileExists(DriverFolder() + file)) << file;
    }
    EXPECT_TRUE(FileExists(DriverFolder() + "wineps.drv")) << "Wine's own driver stays";
}

// A program of the user's where ours would go is neither replaced nor
// registered for the port to start: the setup stops and takes back what it
// placed and the folder's permissions it changed.
TEST(SetupIntoFolderWithUserFiles, StopsAtANameOfOursTakenByTheUser) {
    const std::string folder = "C:\\Werkzeuge\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::wstring program = Wide(folder) + L"Scrivanto.exe";
    WriteText(program, "the user's program");
    const std::string dacl = DaclText(Wide(folder));

    const ProgramRun run = RunSilentSetupInto(folder.substr(0, folder.size() - 1));

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(run.exitCode, 2u) << SetupLogText();
    EXPECT_EQ(run.boxes, "");
    EXPECT_EQ(ReadText(program), "the user's program");
    // The folder's protection, given before the setup placed anything, is
    // taken back with the rest.
    EXPECT_EQ(DaclText(Wide(folder)), dacl);
    for (const char* name : {"Kestrum.dll", "Scrivanto-installed.txt", "DriverFiles"}) {
        EXPECT_FALSE(FileExists(folder + name)) << name;
    }
    EXPECT_FALSE(PrinterListed());
    EXPECT_FALSE(KeyExists(kUninstallKey));
}

// A folder that already holds the user's files, some in folders whose names
// Ghostscript's own also use: the setup installs beside them and the
// uninstaller removes exactly what the setup placed.
TEST(SetupIntoFolderWithUserFiles, UninstallKeepsTheUserFiles) {
    const std::string folder = "C:\\Tools\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::wstring wideFolder = Wide(folder);
    for (const wchar_t* name :
         {L"lib", L"fonts", L"Resource", L"\u041e\u0442\u0447\u0451\u0442\u044b 2026"}) {
        CreateDirectoryW((wideFolder + name).c_str(), nullptr);
    }
    const std::vector<std::wstring> userFiles = {
        L"lib\\important.txt", L"fonts\\myfont.ttf", L"gsdll-notes.dll", L"Resource\\Jos\u00e9.txt",
        L"\u041e\u0442\u0447\u0451\u0442\u044b 2026\\DriverFiles.txt"};
    for (const std::wstring& name : userFiles) WriteText(wideFolder + name, "the user's file");

    const ProgramRun install = RunSilentSetupInto(folder.substr(0, folder.size() - 1));
    ASSERT_TRUE(install.finished) << install.boxes;
    ASSERT_EQ(install.exitCode, 0u) << install.boxes << SetupLogText();
    EXPECT_TRUE(PrinterListed());
    EXPECT_EQ(PortCommand(), folder + "Scrivanto.exe");
    // Whoever can write in the folder can add to the list; what it names
    // outside the folder stays.
    const std::wstring outside = L"C:\\outside.txt";
    WriteText(outside, "not in the folder");
    const std::wstring list = wideFolder + L"Scrivanto-installed.txt";
    WriteText(list,
              ReadText(list) + "F ..\\outside.txt\r\nF C:\\outside.txt\r\nF \\outside.txt\r\n");
    const ProgramRun uninstall = RunSilentUninstallerOf(Wide(folder));

    ASSERT_TRUE(uninstall.finished) << uninstall.boxes;
    EXPECT_EQ(uninstall.exitCode, 0u) << uninstall.boxes << SetupLogText();
    EXPECT_EQ(uninstall.boxes, "");
    EXPECT_FALSE(PrinterListed());
    for (const std::wstring& name : userFiles) {
        EXPECT_EQ(ReadText(wideFolder + name), "the user's file") << (&name - userFiles.data());
    }
    for (const std::string& name :
         {std::string("Scrivanto.exe"), std::string("Kestrum.dll"), std::string(kGhostscriptDll),
          std::string("Uninstall.exe"), std::string("Scrivanto-installed.txt"),
          std::string("DriverFiles")}) {
        EXPECT_FALSE(FileExists(folder + name)) << name;
    }
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_EQ(ReadText(outside), "not in the folder");
}

// A user who can write in the install folder swaps one of its recorded
// folders for a link to an administrator's folder holding files of the same
// names; the uninstaller then removes the rest and leaves the link, what it
// leads to, and a line about it in the log.
TEST(UninstallerOnWine, LeavesAPlantedLinkAndWhatItLeadsTo) {
    struct Case {
        const char* recordedFolder;
    };
    const Case cases[] = {{"DriverFiles\\"}, {kMonitorFolder}};
    for (const Case& row : cases) {
        const std::string recorded = row.recordedFolder;
        SCOPED_TRACE(recorded);
        // A folder of its own for each case: the link stays.
        const std::string index = std::to_string(&row - cases);
        const std::string folder = "C:\\Outils " + index + "\\";
        const ProgramRun install = RunSilentSetupInto(folder.substr(0, folder.size() - 1));
        ASSERT_TRUE(install.finished) << install.boxes;
        ASSERT_EQ(install.exitCode, 0u) << install.boxes << SetupLogText();

        const std::wstring victim = L"C:\\Fichiers de Jos\u00e9 " + Wide(index) + L"\\";
        const std::vector<std::string> names =
            RecordedFilesUnder(Wide(folder + "Scrivanto-installed.txt"), recorded);
        ASSERT_FALSE(names.empty());
        CreateDirectoryW(victim.c_str(), nullptr);
        for (const std::string& name : names) {
            const std::size_t slash = name.find_last_of('\\');
            if (slash != std::string::npos)
                CreateDirectoryW((victim + Wide(name.substr(0, slash))).c_str(), nullptr);
            WriteText(victim + Wide(name), "the administrator's " + name);
        }
        const std::wstring link = Wide(folder + recorded.substr(0, recorded.size() - 1));
        ASSERT_TRUE(MoveFileW(link.c_str(), (link + L" (moved)").c_str()));
        ASSERT_TRUE(
            PlantLink(link, victim.substr(0, victim.size() - 1), SYMBOLIC_LINK_FLAG_DIRECTORY));
        ASSERT_TRUE(IsReparsePoint(link));

        const ProgramRun uninstall = RunSilentUninstallerOf(Wide(folder));
        ASSERT_TRUE(uninstall.finished) << uninstall.boxes;
        EXPECT_EQ(uninstall.exitCode, 0u) << uninstall.boxes << SetupLogText();
        EXPECT_FALSE(PrinterListed());
        for (const std::string& name : names)
            EXPECT_EQ(ReadText(victim + Wide(name)), "the administrator's " + name) << name;
        EXPECT_TRUE(IsReparsePoint(link));
        EXPECT_FALSE(FileExists(folder + "Scrivanto.exe"));
        EXPECT_NE(SetupLogText().find(
                      folder + recorded + names.front() + " is left as it is: " + folder +
                      recorded.substr(0, recorded.size() - 1) + " is a junction or symbolic link"),
                  std::string::npos)
            << SetupLogText();
        EXPECT_FALSE(KeyExists(kUninstallKey));
    }
}

}  // namespace
}  // namespace kestrum::testing
