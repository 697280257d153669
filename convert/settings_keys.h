// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/conversion_settings.h"

// When a key travels between the record and Settings.ini.
enum class SettingsGroup {
    Always,       // read at every start, written at every exit
    Properties,   // only while PropertiesAlways is 1
    Permissions,  // only while PermissionsAlways is 1
};

enum class SettingKind {
    Integer,
    Text,
    Secret,  // a password: stored sealed, never in clear
};

// One key of the section "General Settings" and the field it fills.
struct SettingsKey {
    const char* name;  // also the field's name
    SettingKind kind;
    SettingsGroup group;
    int32_t ConversionSettings::*integer = nullptr;   // Integer keys
    std::string ConversionSettings::*text = nullptr;  // Text and Secret keys
    int32_t defaultValue = 0;
    // The values the program can use; a stored value outside them reads as
    // the default, so a damaged file never reaches a list or the file again.
    int32_t lowest = 0;
    int32_t highest = 0;
};

// Every key, in the order the settings are written.
const std::vector<SettingsKey>& SettingsKeys();

// `value` when the key can use it, else the key's default.
int32_t ValidOrDefault(const SettingsKey& key, int32_t value);

// The record a run starts from when the file holds nothing: every integer
// at its key's default, every text empty.
ConversionSettings DefaultSettings();
