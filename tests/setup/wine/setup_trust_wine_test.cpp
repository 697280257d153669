// SPDX-License-Identifier: AGPL-3.0-or-later
// What the setup and its uninstaller must not trust in an install folder that
// users may have written to, under Wine in a prefix made for this run alone:
// a user's Kestrum.dll, a link put in place of an installed file, files in
// use while the uninstaller runs; and what they leave for an administrator to
// rely on: the folder's protection and a log that names any folder. Each test
// installs into a folder of its own and leaves the printer uninstalled.
#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "print_jobs.h"
#include "setup_runs.h"
#include "spooler_state.h"
#include "text_file.h"

namespace kestrum::testing {
namespace {

// "C:\Отчёты 2026\José"
const wchar_t kInternationalFolder[] = L"C:\\\u041e\u0442\u0447\u0451\u0442\u044b 2026\\Jos\u00e9";
const char kInternationalFolderUtf8[] =
    "C:\\\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82\xd1\x8b 2026\\Jos\xc3\xa9";
constexpr DWORD kExitFilesLeft = 3;

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Installs silently into `folder` and checks that the printer is there.
void Install(const std::wstring& folder) {
    const ProgramRun run = RunSilentSetupInto(folder);
    ASSERT_TRUE(run.finished) << run.boxes;
    ASSERT_EQ(run.exitCode, 0u) << run.boxes << SetupLogText();
    ASSERT_TRUE(PrinterListed());
}

// A file held open without leave to delete it, as a program using it does.
class HeldOpen {
public:
    explicit HeldOpen(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { Close(); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    void Close() {
        if (Held()) CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

// The log names an install folder beyond the ANSI code page as it is, in
// UTF-16 with its byte-order mark; a log an earlier setup wrote in the ANSI
// code page is set aside rather than mixed into it.
TEST(SetupLog, NamesAnInternationalInstallFolderAsItIs) {
    const std::wstring aside = Wide(Expanded("%TEMP%\\Scrivanto-setup.old.log"));
    WriteText(Wide(SetupLog()), "an earlier setup's line\r\n");
    DeleteFileW(aside.c_str());

    ASSERT_NO_FATAL_FAILURE(Install(kInternationalFolder));

    const std::string log = SetupLogText();
    EXPECT_TRUE(Contains(log, std::string("The printer Scrivanto is installed in ") +
                                  kInternationalFolderUtf8 + "."))
        << ReadText(Wide(SetupLog()));
    EXPECT_FALSE(Contains(log, "an earlier setup's line"));
    EXPECT_EQ(ReadText(aside), "an earlier setup's line\r\n");
    EXPECT_EQ(RunSilentUninstallerOf(std::wstring(kInternationalFolder) + L"\\").exitCode, 0u)
        << SetupLogText();
}

struct Grant {
    std::string sid;  // in its string form, "S-1-5-32-544"
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
};

std::string SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return "";
    const std::string sidText = Utf8(text);
    LocalFree(text);
    return sidText;
}

std::string OwnUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256] = {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

// The folder's DACL, read back through the security API; `isProtected` says
// whether it takes nothing from the folder above.
std::vector<Grant> FolderDacl(const std::wstring& folder, bool& isProtected) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::vector<Grant> grants;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        ADD_FAILURE() << "no DACL to read: " << GetLastError();
        return grants;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    isProtected = (control & SE_DACL_PROTECTED) != 0;
    for (DWORD index = 0; dacl != nullptr && index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        GetAce(dacl, index, &ace);
        // Allowed and denied ACEs share their layout.
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        grants.push_back(Grant{SidText(const_cast<DWORD*>(&allowed->SidStart)),
                               allowed->Header.AceType, allowed->Header.AceFlags, allowed->Mask});
    }
    LocalFree(descriptor);
    return grants;
}

constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                        FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | DELETE |
                                        WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
constexpr char kAdministrators[] = "S-1-5-32-544";
constexpr char kSystem[] = "S-1-5-18";
constexpr char kUsers[] = "S-1-5-32-545";
constexpr char kOwnerRights[] = "S-1-3-4";
constexpr char kEveryone[] = "S-1-1-0";
constexpr char kAuthenticatedUsers[] = "S-1-5-11";
constexpr ACCESS_MASK kReadAndExecute = FILE_GENERIC_READ | FILE_GENERIC_EXECUTE;

// The folder's DACL lets only administrators and the system change it; on
// Windows it is exactly the one the setup writes, protected from the folder
// above (see below for Wine).
void ExpectProgramFilesProtection(const std::wstring& folder) {
    SCOPED_TRACE(Utf8(folder));
    static const std::string ownUser = OwnUserSid();
    bool isProtected = false;
    const std::vector<Grant> grants = FolderDacl(folder, isProtected);
    ASSERT_FALSE(grants.empty());
    for (const Grant& grant : grants) {
        SCOPED_TRACE(grant.sid);
        EXPECT_NE(grant.sid, kEveryone);
        EXPECT_NE(grant.sid, kAuthenticatedUsers);
        const bool mayChange = grant.sid == kAdministrators || grant.sid == kSystem ||
                               (UnderWine() && grant.sid == ownUser);
        if (grant.type == ACCESS_ALLOWED_ACE_TYPE && !mayChange) {
            EXPECT_EQ(grant.mask & kChangingRights, 0u) << std::hex << grant.mask;
        }
    }
    if (UnderWine()) return;
    const BYTE inherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    EXPECT_TRUE(isProtected);
    const Grant expected[] = {
        {kSystem, ACCESS_ALLOWED_ACE_TYPE, inherited, FILE_ALL_ACCESS},
        {kAdministrators, ACCESS_ALLOWED_ACE_TYPE, inherited, FILE_ALL_ACCESS},
        {kUsers, ACCESS_ALLOWED_ACE_TYPE, inherited, kReadAndExecute},
        {kOwnerRights, ACCESS_ALLOWED_ACE_TYPE, inherited, kReadAndExecute}};
    ASSERT_EQ(grants.size(), std::size(expected));
    for (std::size_t i = 0; i < grants.size(); ++i) {
        EXPECT_EQ(grants[i].sid, expected[i].sid) << i;
        EXPECT_EQ(grants[i].flags, expected[i].flags) << i;
        EXPECT_EQ(grants[i].mask, expected[i].mask) << i;
    }
}

// A setup anywhere gives its folder, and each folder it places files in,
// Program Files' protection, also folders a user made (and owns) before:
// only administrators and the system may change what the spooler and
// administrators run from there.
//
// Windows keeps the DACL as the setup writes it, and its files inherit it:
// there the test reads back exactly that DACL, protected from the folder
// above. Wine keeps no DACL: it turns the one it is given into the host
// folder's mode bits (the rights of the groups its one account belongs to,
// Administrators and Users among them, become the owner's and the group's
// bits, and only an Everyone entry gives the bits of other host accounts),
// reads back a DACL made from those bits (the system, the prefix's account,
// Everyone when other accounts may read), checks none of it when a file is
// opened, and gives new files no inherited rights. Under Wine the test can
// see only that other accounts lost their access; that the folder takes the
// protection at all is what fails before it is given.
TEST(InstallFolderProtection, LetsOnlyAdministratorsAndTheSystemChangeIt) {
    struct Case {
        const char* name;
        std::wstring folder;
        bool userMadeFolders;
    };
    const Case cases[] = {
        {"folders the setup makes", kInternationalFolder, false},
        {"folders a user made before", L"C:\\Werk", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::wstring driverFiles = row.folder + L"\\DriverFiles";
        if (row.userMadeFolders) {
            ASSERT_TRUE(CreateDirectoryW(row.folder.c_str(), nullptr));
            ASSERT_TRUE(CreateDirectoryW(driverFiles.c_str(), nullptr));
        }
        ASSERT_NO_FATAL_FAILURE(Install(row.folder));

        ExpectProgramFilesProtection(row.folder);
        ExpectProgramFilesProtection(driverFiles);
        EXPECT_EQ(RunSilentUninstallerOf(row.folder + L"\\").exitCode, 0u) << SetupLogText();
        RemoveDirectoryW(driverFiles.c_str());
        RemoveDirectoryW(row.folder.c_str());
    }
}

// A folder of ours that a user made a link before the setup ran: the setup
// would place its files, and its protection, wherever the link leads. It
// stops instead and the folder the link leads to keeps what it had.
TEST(InstallFolderProtection, RefusesAFolderOfOursThatIsALink) {
    const std::wstring folder = L"C:\\Werkbank";
    const std::wstring victim = L"C:\\Donn\u00e9es de Jos\u00e9";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(victim.c_str(), nullptr));
    WriteText(victim + L"\\notes.txt", "the administrator's file");
    const std::wstring link = folder + L"\\DriverFiles";
    ASSERT_TRUE(PlantLink(link, victim, SYMBOLIC_LINK_FLAG_DIRECTORY));
    ASSERT_TRUE(IsReparsePoint(link));
    const std::string victimDacl = DaclText(victim);

    const ProgramRun run = RunSilentSetupInto(folder);

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(run.exitCode, 2u) << SetupLogText();
    EXPECT_FALSE(PrinterListed());
    EXPECT_TRUE(Contains(SetupLogText(), Utf8(link) + " is a junction or symbolic link"))
        << SetupLogText();
    EXPECT_EQ(DaclText(victim), victimDacl);
    EXPECT_EQ(ReadText(victim + L"\\notes.txt"), "the administrator's file");
    for (const wchar_t* placed : {L"\\ScrivantoPRN.PPD", L"\\x64", L"\\Tavrolmonnt.dll"}) {
        EXPECT_FALSE(Exists(victim + placed)) << Utf8(placed);
    }
    EXPECT_FALSE(Exists(folder + L"\\Scrivanto.exe"));
    EXPECT_FALSE(KeyExists(kUninstallKey));
}

// A user who could write in the install folder swapped the setup's
// Kestrum.dll for one whose RemovePrinter removes nothing and reports
// success. The uninstaller runs the Kestrum.dll it carries itself, removes
// the printer, and leaves the user's file where it is, untouched and unrun.
TEST(UninstallerOnWine, RunsOnlyTheKestrumItCarries) {
    const std::wstring folder = L"C:\\Werkstatt";
    ASSERT_NO_FATAL_FAILURE(Install(folder));
    const std::wstring kestrum = folder + L"\\Kestrum.dll";
    const std::wstring trace = L"C:\\planted-kestrum-ran.txt";
    DeleteFileW(trace.c_str());
    ASSERT_TRUE(DeleteFileW(kestrum.c_str()));
    ASSERT_TRUE(CopyFileW((Wide(ProgramFolder()) + L"planted\\Kestrum.dll").c_str(),
                          kestrum.c_str(), TRUE));

    const ProgramRun run = RunSilentUninstallerOf(folder + L"\\");

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(ReadText(trace), "") << "the user's Kestrum.dll ran";
    EXPECT_FALSE(PrinterListed());
    EXPECT_FALSE(PortListed());
    EXPECT_FALSE(DriverRegistered());
    EXPECT_EQ(run.exitCode, 0u) << SetupLogText();
    EXPECT_TRUE(Exists(kestrum)) << "the user's file stays";
    EXPECT_TRUE(Contains(SetupLogText(), Utf8(kestrum) + " is left as it is: it is no longer the"))
        << SetupLogText();
    DeleteFileW(trace.c_str());
}

// A file of ours in use (a driver file an application holds, Scrivanto.exe
// converting) stays; the uninstaller removes the rest, keeps its list, its
// entry and itself for what stays, and exits with its own code naming each
// file in the log. Once the files are free, a new setup into the folder
// takes them back as its own instead of refusing them.
TEST(UninstallerOnWine, GoesOnPastFilesInUseAndANewSetupTakesThemBack) {
    const std::wstring folder = kInternationalFolder;
    const std::string folderUtf8 = kInternationalFolderUtf8;
    ASSERT_NO_FATAL_FAILURE(Install(folder));
    const std::vector<std::string> held = {"DriverFiles\\ScrivantoPRN.PPD", "Scrivanto.exe"};
    HeldOpen driverFile(folder + L"\\" + Wide(held[0]));
    HeldOpen program(folder + L"\\" + Wide(held[1]));
    ASSERT_TRUE(driverFile.Held() && program.Held());

    const ProgramRun uninstall = RunSilentUninstallerOf(folder + L"\\");
    driverFile.Close();
    program.Close();

    ASSERT_TRUE(uninstall.finished) << uninstall.boxes;
    EXPECT_EQ(uninstall.exitCode, kExitFilesLeft) << SetupLogText();
    EXPECT_EQ(uninstall.boxes, "");
    EXPECT_FALSE(PrinterListed());
    const std::vector<std::string> listed =
        RecordedFilesUnder(folder + L"\\Scrivanto-installed.txt", "");
    for (const std::string& name : held) {
        EXPECT_TRUE(Contains(SetupLogText(), folderUtf8 + "\\" + name + " is in use and stays."))
            << name << SetupLogText();
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    }
    for (const char* gone : {"Kestrum.dll", "DriverFiles\\PSCRIPT5.DLL"}) {
        EXPECT_FALSE(Exists(folder + L"\\" + Wide(gone))) << gone;
        EXPECT_EQ(std::find(listed.begin(), listed.end(), gone), listed.end()) << gone;
    }
    EXPECT_TRUE(Exists(folder + L"\\Uninstall.exe"));
    EXPECT_TRUE(KeyExists(kUninstallKey));

    const ProgramRun setup = RunSilentSetupInto(folder);
    ASSERT_TRUE(setup.finished) << setup.boxes;
    EXPECT_EQ(setup.exitCode, 0u) << SetupLogText();
    EXPECT_TRUE(PrinterListed());
    EXPECT_TRUE(Contains(SetupLogText(), "holds files that an earlier uninstall had to leave"));

    const ProgramRun last = RunSilentUninstallerOf(folder + L"\\");
    EXPECT_EQ(last.exitCode, 0u) << SetupLogText();
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(KeyExists(kUninstallKey));
}

// A user puts a host symbolic link in place of an installed file, leading to
// an administrator's file. Wine shows a host's link to a file as a plain file
// (Windows shows its own links as reparse points, and deleting one deletes
// the link), and deleting it under Wine deletes what it leads to: the
// uninstaller tells the file by its identity, leaves the link, and the file
// it leads to survives.
TEST(UninstallerOnWine, LeavesTheFileAPlantedFileLinkLeadsTo) {
    const std::wstring folder = L"C:\\Outils";
    ASSERT_NO_FATAL_FAILURE(Install(folder));
    const std::wstring victimFolder = L"C:\\Fichiers de Jos\u00e9";
    const std::wstring victim = victimFolder + L"\\aide.hlp";
    CreateDirectoryW(victimFolder.c_str(), nullptr);
    WriteText(victim, "the administrator's file");
    const std::wstring link = folder + L"\\DriverFiles\\PSCRIPT.HLP";
    ASSERT_TRUE(DeleteFileW(link.c_str()));
    ASSERT_TRUE(PlantLink(link, victim, 0));
    ASSERT_EQ(ReadText(link), "the administrator's file");

    const ProgramRun run = RunSilentUninstallerOf(folder + L"\\");

    ASSERT_TRUE(run.finished) << run.boxes;
    EXPECT_EQ(run.exitCode, 0u) << SetupLogText();
    EXPECT_FALSE(PrinterListed());
    EXPECT_EQ(ReadText(victim), "the administrator's file");
    EXPECT_TRUE(Contains(SetupLogText(),
                         Utf8(link) + " is left as it is: it is no longer the file the setup"))
        << SetupLogText();
    EXPECT_FALSE(Exists(folder + L"\\Scrivanto.exe"));
    EXPECT_FALSE(KeyExists(kUninstallKey));
}

}  // namespace
}  // namespace kestrum::testing
