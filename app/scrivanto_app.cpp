// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/scrivanto_app.h"

#include "platform/file_system.h"
#include "platform/folder_paths.h"
#include "platform/known_folders.h"

int CScrivantoApp::InitInstance(const MainWindowRunner& runMainWindow) {
    InitProgramFolder();
    InitSettingsFolder();
    m_settingsFilePath = m_settingsFolder + "Settings.ini";
    LoadSettings();
    return runMainWindow(*this);
}

bool CScrivantoApp::ExitInstance() {
    return SaveSettings();
}

void CScrivantoApp::InitProgramFolder() {
    m_programFolder = FolderOfPath(RunningProgramPath());
}

// Only worked out here: a run that never writes the settings (headless, or
// the print server's) must leave no folder behind.
void CScrivantoApp::InitSettingsFolder() {
    std::string folder;
    if (auto appData = ApplicationDataFolder()) {
        folder = std::move(*appData);
    } else {
        InitProgramFolder();
        folder = m_programFolder;
    }
    EnsureTrailingSeparator(folder);
    for (const char* level : {"Tavrol", "Scrivanto"}) {
        folder += level;
        folder += kFolderSeparator;
    }
    m_settingsFolder = std::move(folder);
}

// Each missing folder on the way to the settings file is made for the user
// alone; one that cannot be made shows at the end, as the file's folder is
// not there.
bool CScrivantoApp::CreateSettingsFolder() const {
    const std::string folder = FolderOfPath(m_settingsFilePath);
    for (auto at = folder.find(kFolderSeparator, 1); at != std::string::npos;
         at = folder.find(kFolderSeparator, at + 1)) {
        const std::string level = folder.substr(0, at);
        if (!PathExists(level)) CreateFolder(level);
    }
    return IsFolder(folder);
}
