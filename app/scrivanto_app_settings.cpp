// SPDX-License-Identifier: AGPL-3.0-or-later
// CScrivantoApp's reading and writing of the settings record from and to
// Settings.ini, key by key as the settings table lists them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scrivanto_app.h"
#include "app/secret_text.h"
#include "platform/folder_paths.h"
#include "platform/known_folders.h"
#include "platform/profile_file.h"
#include "settings/settings_keys.h"
#include "text/ini_text.h"

namespace {

const std::string kSection = "General Settings";

constexpr std::size_t kTextBufferSize = 1024;
// A sealed 1023-character password takes (24 + 16 + 1023) * 2 = 2126 hex
// digits; the rest is room to spare.
constexpr std::size_t kProtectedBufferSize = 4096;

std::string DefaultSpecificFolder(const std::string& programFolder) {
    std::string folder = DocumentsFolder().value_or(programFolder);
    EnsureTrailingSeparator(folder);
    return folder;
}

// A group other than Always travels only while its flag counts as checked.
bool GroupKept(const ConversionSettings& s, SettingsGroup group) {
    switch (group) {
        case SettingsGroup::Always:
            return true;
        case SettingsGroup::Properties:
            return CountsAsChecked(s, &ConversionSettings::keepProperties);
        case SettingsGroup::Permissions:
            return CountsAsChecked(s, &ConversionSettings::keepPermissions);
    }
    return false;
}

// Reads one key into the record; a password that cannot be unsealed
// leaves its field empty and says so.
void ReadKey(const ProfileSnapshot& file, const SettingsKey& key, const std::string& programFolder,
             ConversionSettings& s, bool& passwordUnreadable) {
    switch (key.kind) {
        case SettingKind::List:
        case SettingKind::Flag:
            s.*key.integer = UsableValue(key, file.GetInt(kSection, key.name, key.defaultValue));
            break;
        case SettingKind::Text: {
            const std::string fallback = key.text == &ConversionSettings::specificFolder
                                             ? DefaultSpecificFolder(programFolder)
                                             : std::string();
            s.*key.text = file.GetString(kSection, key.name, fallback, kTextBufferSize);
            break;
        }
        case SettingKind::Secret: {
            const auto password =
                UnprotectSecret(file.GetString(kSection, key.name, {}, kProtectedBufferSize));
            if (!password) passwordUnreadable = true;
            s.*key.text = CutToBuffer(password.value_or(std::string()), kTextBufferSize);
            break;
        }
    }
}

}  // namespace

// The keys read at every start come first: the two flags among them decide
// which groups the file gives back.
void CScrivantoApp::LoadSettings() {
    const ProfileSnapshot file = ProfileSnapshot::Load(m_settingsFilePath);
    ConversionSettings s = DefaultSettings();
    m_passwordsUnreadable = false;
    for (const bool alwaysGroup : {true, false}) {
        for (const SettingsKey& key : SettingsKeys()) {
            if ((key.group == SettingsGroup::Always) != alwaysGroup) continue;
            if (GroupKept(s, key.group))
                ReadKey(file, key, m_programFolder, s, m_passwordsUnreadable);
        }
    }
    m_settings = std::move(s);
}

// Each integer is written as what it acts as, so a value the program cannot
// use does not outlive the run that found it. A group whose flag does not
// count as checked is not written, so the file keeps whatever an earlier
// run stored for it. A password that cannot be sealed is not written
// either, nor one that could not be unsealed and was not entered again: the
// value stored before stays.
bool CScrivantoApp::SaveSettings() {
    const ConversionSettings& s = m_settings;
    std::vector<ProfileEntry> entries;
    bool everySecretSealed = true;
    for (const SettingsKey& key : SettingsKeys()) {
        if (!GroupKept(s, key.group)) continue;
        switch (key.kind) {
            case SettingKind::List:
            case SettingKind::Flag:
                entries.push_back({key.name, std::to_string(UsableValue(key, s.*key.integer))});
                break;
            case SettingKind::Text:
                entries.push_back({key.name, s.*key.text});
                break;
            case SettingKind::Secret:
                if (m_passwordsUnreadable && (s.*key.text).empty()) break;
                if (const auto sealed = ProtectSecret(s.*key.text))
                    entries.push_back({key.name, *sealed});
                else
                    everySecretSealed = false;
                break;
        }
    }
    return CreateSettingsFolder() && WriteProfileEntries(m_settingsFilePath, kSection, entries) &&
           everySecretSealed;
}
