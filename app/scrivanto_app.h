// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "app/conversion_settings.h"

// The one application object: the folders, the settings record and the
// output path that every part of the program reaches through TheApp().
class CScrivantoApp {
public:
    // Runs the main dialog (or, headless, the conversion) between loading
    // and saving the settings; its result is the process exit code.
    using MainWindowRunner = std::function<int(CScrivantoApp&)>;

    CScrivantoApp() = default;
    CScrivantoApp(const CScrivantoApp&) = delete;
    CScrivantoApp& operator=(const CScrivantoApp&) = delete;
    virtual ~CScrivantoApp() = default;

    std::string m_programFolder;
    std::string m_settingsFolder;
    std::string m_settingsFilePath;
    std::string m_outputFilePath;
    ConversionSettings m_settings;

    // Folders, settings file path, LoadSettings, then the runner. Returns
    // the runner's exit code.
    int InitInstance(const MainWindowRunner& runMainWindow);
    // Writes the settings back, whichever way the run ended.
    void ExitInstance();

    void InitProgramFolder();
    void InitSettingsFolder();
    void LoadSettings();
    void SaveSettings();
};

CScrivantoApp& TheApp();
