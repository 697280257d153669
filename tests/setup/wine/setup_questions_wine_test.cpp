// SPDX-License-Identifier: AGPL-3.0-or-later
// The setup's questions in an interactive installation under Wine, in a
// prefix made for this run alone, answered by messages as a user answers
// them: before installing into a folder that already holds the user's files,
// and at a folder of the system. Each case starts and ends with nothing
// installed.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "interactive_setup.h"
#include "setup_runs.h"
#include "spooler_state.h"
#include "text_file.h"

namespace kestrum::testing {
namespace {

// Drives the setup's windows through InteractiveSetup, then checks what the system and the folders
// hold. One fixture starts the setup at a folder with a user's file and leads up to the question;
// the other starts it at the Windows folder and leads up to the refusal. Each case answers in its
// own way from there. The setup is another process, so a button press or an answer is followed by
// a wait before its effect is checked. The cases share one system, so a case that installs also
// runs the uninstaller before it ends.
const char kUserText[] = "the user's own notes";

// Gives bare names, sorted, so a comparison does not depend on the order the file system lists
// them in. A folder that cannot be searched gives an empty list.
std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> entries;
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring name = entry.cFileName;
        // Windows lists these two in an ordinary folder as well; kept, they would turn the single
        // user file into three entries.
        if (name != L"." && name != L"..") entries.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Uses EXPECT throughout, so one leftover does not hide the next. It also runs while the setup is
// still open, to show that nothing was done ahead of an answer.
void ExpectNothingInstalled() {
    EXPECT_FALSE(PrinterListed());
    EXPECT_FALSE(PortListed());
    EXPECT_FALSE(MonitorRegistered());
    EXPECT_FALSE(DriverRegistered());
    EXPECT_FALSE(KeyExists(kUninstallKey));
    EXPECT_FALSE(FileExists(Expanded("%WINDIR%\\system32\\Tavrolmonnt.dll")));
}

// The setup started with a folder that holds one file of the user's.
class SetupIntoUserFolder : public ::testing::Test {
protected:
    // Both names hold spaces and letters beyond ASCII, so a path cut at a space or converted
    // wrongly fails the comparisons below.
    static constexpr wchar_t kFolder[] = L"C:\\Werkzeuge Jos\u00e9";
    static constexpr wchar_t kUserFile[] = L"Notizen \u00fcber Gr\u00f6\u00dfe.txt";

    void SetUp() override {
        // Nothing in the fixture removes the folder, so a later case may find it already there.
        ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
        WriteText(UserFile(), kUserText);
        m_setup.emplace(kFolder);
    }
    static std::wstring UserFile() { return std::wstring(kFolder) + L"\\" + kUserFile; }

    // Presses Install on the directory page, which proposes the folder, and
    // gives the question that follows; null when none showed.
    HWND AskBeforeInstalling() {
        // ASSERT macros need a function that returns void. This one adds its failures by hand and
        // returns null, on which the caller's ASSERT_NE ends the case.
        if (m_setup->Window() == nullptr) {
            ADD_FAILURE() << "the setup showed no window";
            return nullptr;
        }
        // Has to be read before Install is pressed, while the page is shown. An empty optional is
        // unequal to the folder and fails too.
        EXPECT_EQ(m_setup->DirectoryPageFolder(), std::wstring(kFolder));
        m_setup->Press(IDOK);
        const HWND question = m_setup->WaitForMessageBox();
        if (question == nullptr) {
            ADD_FAILURE() << "no question before installing into a folder with files";
            return nullptr;
        }
        // The whole wording is compared, so a change to the setup's question has to be made here
        // as well.
        EXPECT_EQ(TextOf(GetDlgItem(question, kMessageText)),
                  std::wstring(kFolder) +
                      L" already holds files. The setup adds its own beside them and the "
                      L"uninstaller removes only those. Install there?");
        return question;
    }

    // Filled at the end of SetUp, so that the folder and its file exist before the program starts.
    std::optional<InteractiveSetup> m_setup;
};

TEST_F(SetupIntoUserFolder, NoKeepsThePageAndInstallsNothing) {
    const HWND question = AskBeforeInstalling();
    ASSERT_NE(question, nullptr);
    Answer(question, IDNO);
    // Without this wait the checks below could look while the setup is still acting on the answer.
    ASSERT_TRUE(m_setup->WaitForAnswerTaken(question)) << "the question stayed";

    // The field gives a folder only while its page is shown, so this proves both the page and its
    // unchanged content.
    EXPECT_EQ(m_setup->DirectoryPageFolder(), std::wstring(kFolder))
        << "back on the directory page";
    ExpectNothingInstalled();
    EXPECT_EQ(FolderEntries(kFolder), std::vector<std::wstring>{kUserFile});
    m_setup->Press(IDCANCEL);
    // Also fails when the setup does not end in time, as the optional is then empty.
    EXPECT_EQ(m_setup->WaitForEnd(), 1u) << "a cancelled setup ends as cancelled";
    ExpectNothingInstalled();
    EXPECT_EQ(FolderEntries(kFolder), std::vector<std::wstring>{kUserFile});
    EXPECT_EQ(ReadText(UserFile()), kUserText);
}

TEST_F(SetupIntoUserFolder, YesInstallsBesideTheUserFile) {
    const HWND question = AskBeforeInstalling();
    ASSERT_NE(question, nullptr);
    Answer(question, IDYES);
    // This wait covers the answer as well. Should another message box hold the setup up, its text
    // goes into the failure below.
    const std::optional<std::wstring> close = m_setup->WaitForInstallingToEnd();
    ASSERT_TRUE(close.has_value()) << "the installation did not end; shown: "
                                   << ::testing::PrintToString(m_setup->ShownMessage());
    // The ampersand is part of the button's text: it marks the access key.
    EXPECT_EQ(*close, L"&Close");
    m_setup->Press(IDOK);
    EXPECT_EQ(m_setup->WaitForEnd(), 0u);

    EXPECT_TRUE(PrinterListed());
    EXPECT_TRUE(PortListed());
    EXPECT_TRUE(KeyExists(kUninstallKey));
    EXPECT_EQ(ReadText(UserFile()), kUserText);
    const ProgramRun uninstall = RunSilentUninstallerOf(std::wstring(kFolder) + L"\\");
    ASSERT_TRUE(uninstall.finished) << uninstall.boxes;
    EXPECT_EQ(uninstall.exitCode, 0u) << uninstall.boxes;
    ExpectNothingInstalled();
    // The folder itself stays because the user's file is in it; the uninstaller, its list and the
    // program files must all be gone.
    EXPECT_EQ(FolderEntries(kFolder), std::vector<std::wstring>{kUserFile});
    EXPECT_EQ(ReadText(UserFile()), kUserText);
}

// The setup started with Windows' folder, which it refuses.
class SetupIntoSystemFolder : public ::testing::Test {
protected:
    // Presses Install and takes note of the stop, back on the directory page.
    void StopAtInstall() {
        // A failed ASSERT leaves only this helper, so the cases call it inside
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NE(m_setup.Window(), nullptr) << "the setup showed no window";
        m_setup.Press(IDOK);
        const HWND stop = m_setup.WaitForMessageBox();
        ASSERT_NE(stop, nullptr) << "no word at a system folder";
        EXPECT_EQ(TextOf(GetDlgItem(stop, kMessageText)),
                  L"Scrivanto cannot be installed in " + m_windows +
                      L": it is the Windows folder. Choose a folder of its own.");
        Answer(stop, IDOK);
        ASSERT_TRUE(m_setup.WaitForAnswerTaken(stop)) << "the message stayed";
        EXPECT_EQ(m_setup.DirectoryPageFolder(), m_windows) << "back on the directory page";
        ExpectNothingInstalled();
    }

    // Must stay declared before m_setup: members are initialized in this order, and the setup is
    // started with this path.
    const std::wstring m_windows = Wide(Expanded("%WINDIR%"));
    InteractiveSetup m_setup{m_windows};
};

TEST_F(SetupIntoSystemFolder, CancelAfterTheStopInstallsNothing) {
    ASSERT_NO_FATAL_FAILURE(StopAtInstall());
    m_setup.Press(IDCANCEL);

    EXPECT_EQ(m_setup.WaitForEnd(), 1u) << "a cancelled setup ends as cancelled";
    ExpectNothingInstalled();
    // The Windows folder is full of other files and cannot be compared as a whole, so names the
    // setup would place are looked up one by one.
    for (const wchar_t* name : {L"\\Scrivanto.exe", L"\\Kestrum.dll", L"\\Uninstall.exe",
                                L"\\Scrivanto-installed.txt", L"\\DriverFiles"}) {
        EXPECT_EQ(GetFileAttributesW((m_windows + name).c_str()), INVALID_FILE_ATTRIBUTES) << name;
    }
}

// The stop is the user's to mend: the folder chosen next installs, and the
// setup ends as installed.
TEST_F(SetupIntoSystemFolder, FolderChosenAfterTheStopInstalls) {
    ASSERT_NO_FATAL_FAILURE(StopAtInstall());
    const std::wstring folder = L"C:\\Drucker Jos\u00e9";
    // Works only on the directory page, which StopAtInstall has just shown to be back.
    ASSERT_TRUE(m_setup.ChooseFolder(folder));
    m_setup.Press(IDOK);
    ASSERT_TRUE(m_setup.WaitForInstallingToEnd().has_value())
        << "the installation did not end; shown: "
        << ::testing::PrintToString(m_setup.ShownMessage());
    m_setup.Press(IDOK);

    EXPECT_EQ(m_setup.WaitForEnd(), 0u);
    EXPECT_TRUE(PrinterListed());
    const ProgramRun uninstall = RunSilentUninstallerOf(folder + L"\\");
    ASSERT_TRUE(uninstall.finished) << uninstall.boxes;
    EXPECT_EQ(uninstall.exitCode, 0u) << uninstall.boxes;
    ExpectNothingInstalled();
    // With no user's file inside, the folder goes too, unlike in YesInstallsBesideTheUserFile.
    EXPECT_EQ(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace kestrum::testing
