// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/conversion_settings.h"

// When a key travels between the record and Settings.ini.
enum class SettingsGroup {
    Always,       // read at every start, written at every exit
    Properties,   // only while PropertiesAlways counts as checked
    Permissions,  // only while PermissionsAlways counts as checked
};

enum class SettingKind {
    List,  // the index of an entry of one of the main dialog's lists
    Flag,  // a check box: 1 checked, 0 not
    Text,
    Secret,  // a password: stored sealed, never in clear
};

// One key of the section "General Settings" and the field it fills.
struct SettingsKey {
    const char* name;  // the Settings.ini key; nothing else names it
    SettingKind kind;
    SettingsGroup group;
    int32_t ConversionSettings::*integer = nullptr;   // List and Flag keys
    std::string ConversionSettings::*text = nullptr;  // Text and Secret keys
    int32_t defaultValue = 0;
    std::size_t listSize = 0;  // List keys: how many entries the list holds
    // Flag keys: what a stored value other than 0 and 1 counts as, chosen so
    // that a damaged file never makes a PDF less protected than it asks for.
    int32_t strayReading = 1;
};

// Every key, in the order the settings are written.
const std::vector<SettingsKey>& SettingsKeys();

// What a stored integer acts as: an index outside its list is the list's
// first entry, a flag other than 0 and 1 is the key's stray reading.
int32_t UsableValue(const SettingsKey& key, int32_t stored);

// Whether the flag in `field` counts as checked, by the reading of its key.
bool CountsAsChecked(const ConversionSettings& settings, int32_t ConversionSettings::*field);

// The record a run starts from when the file holds nothing: every integer
// at its key's default, every text empty.
ConversionSettings DefaultSettings();
