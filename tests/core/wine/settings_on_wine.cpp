// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings_on_wine.h"

#include "platform/file_system.h"

// These helpers work on the real settings of the current user through a fresh CScrivantoApp, whose
// InitSettingsFolder must run first because the file path is built from m_settingsFolder.
SettingsPlace UserSettings() {
    CScrivantoApp app;
    app.InitSettingsFolder();
    return {app.m_settingsFolder, app.m_settingsFolder + "Settings.ini"};
}

bool Save(const ConversionSettings& settings) {
    CScrivantoApp app;
    app.InitSettingsFolder();
    app.m_settingsFilePath = app.m_settingsFolder + "Settings.ini";
    app.m_settings = settings;
    return app.SaveSettings();
}

std::unique_ptr<CScrivantoApp> Loaded() {
    auto app = std::make_unique<CScrivantoApp>();
    app->InitSettingsFolder();
    app->m_settingsFilePath = app->m_settingsFolder + "Settings.ini";
    app->LoadSettings();
    return app;
}

ConversionSettings Defaults() {
    // With the file gone, the load has no saved values to pick up.
    RemoveFile(UserSettings().file);
    return Loaded()->m_settings;
}
