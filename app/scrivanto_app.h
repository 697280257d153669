// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "settings/conversion_settings.h"

// The application object of one run: the folders, the settings record and
// the output path. The run hands what each part needs to it explicitly.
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
    // A saved password could not be unsealed: its field is empty and must
    // be entered again; until then the stored value is left as it was.
    bool m_passwordsUnreadable = false;

    // Folders, settings file path, LoadSettings, then the runner. Returns
    // the runner's exit code.
    int InitInstance(const MainWindowRunner& runMainWindow);
    // Writes the settings back, whichever way the run ended; false when
    // they could not all be written.
    bool ExitInstance();

    void InitProgramFolder();
    // Works out where the settings live; nothing is created before they are
    // saved.
    void InitSettingsFolder();
    void LoadSettings();
    // Creates the settings file's folder when it is missing, then writes
    // the file.
    bool SaveSettings();

private:
    bool CreateSettingsFolder() const;
};
