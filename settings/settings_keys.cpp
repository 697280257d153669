// SPDX-License-Identifier: AGPL-3.0-or-later
#include "settings/settings_keys.h"

#include <algorithm>

#include "settings/permissions.h"
#include "settings/setting_lists.h"

namespace {

using S = ConversionSettings;

SettingsKey List(const char* name, int32_t S::*field, int32_t defaultValue, std::size_t listSize) {
    return {name, SettingKind::List, SettingsGroup::Always, field, nullptr, defaultValue, listSize};
}

SettingsKey Flag(const char* name, int32_t S::*field, SettingsGroup group, int32_t defaultValue,
                 int32_t strayReading) {
    return {name, SettingKind::Flag, group, field, nullptr, defaultValue, 0, strayReading};
}

SettingsKey Text(const char* name, std::string S::*field, SettingsGroup group) {
    return {name, SettingKind::Text, group, nullptr, field};
}

SettingsKey Secret(const char* name, std::string S::*field) {
    return {name, SettingKind::Secret, SettingsGroup::Permissions, nullptr, field};
}

// A stray value of an on/off key counts as checked: the PDF keeps the
// passwords and restrictions the file holds, and the texts kept with
// PropertiesAlways stay kept. A stray permission counts as the state of its
// box that grants nothing, so a damaged "allow" box never lifts a
// restriction either.
std::vector<SettingsKey> BuildKeys() {
    constexpr auto kAlways = SettingsGroup::Always;
    constexpr auto kProperties = SettingsGroup::Properties;
    constexpr auto kSecurity = SettingsGroup::Permissions;
    std::vector<SettingsKey> keys = {
        List("OutputParam", &S::preset, 0, kOutputOptimizations.size()),
        List("SaveAs", &S::saveAs, 0, kSaveAsChoices.size()),
        List("AfterFinished", &S::afterFinished, 0, kAfterFinishedActions.size()),
        Text("SpecificFolderPath", &S::specificFolder, kAlways),
        Text("PDFTitle", &S::title, kProperties),
        Text("PDFAuthor", &S::author, kProperties),
        Text("PDFSubject", &S::subject, kProperties),
        Text("PDFKeywords", &S::keywords, kProperties),
        Flag("PropertiesAlways", &S::keepProperties, kAlways, 0, 1),
        Flag("UserPasswordUser", &S::useOpenPassword, kSecurity, 0, 1),
        Flag("UserPasswordOwner", &S::useOwnerPassword, kSecurity, 0, 1),
        Secret("UserPassword", &S::openPassword),
        Secret("OwnerPassword", &S::ownerPassword),
    };
    for (const Permission& permission : kPermissions)
        keys.push_back(Flag(permission.key, permission.field, kSecurity, permission.defaultValue,
                            permission.tickGrants ? 0 : 1));
    keys.push_back(Flag("PermissionsAlways", &S::keepPermissions, kAlways, 0, 1));
    keys.push_back(List("PDFCompatibility", &S::compatibility, 1, kCompatibilityLevels.size()));
    keys.push_back(List("EncryptionMethod", &S::encryptionMethod, 0, kEncryptionMethods.size()));
    keys.push_back(Flag("ParallelConversion", &S::parallelConversion, kAlways, 1, 1));
    keys.push_back(Text("LastFolder", &S::lastFolder, kAlways));
    return keys;
}

}  // namespace

const std::vector<SettingsKey>& SettingsKeys() {
    static const std::vector<SettingsKey> keys = BuildKeys();
    return keys;
}

int32_t UsableValue(const SettingsKey& key, int32_t stored) {
    if (key.kind == SettingKind::List) return ListIndex(key.listSize, stored);
    return stored == 0 || stored == 1 ? stored : key.strayReading;
}

// Every integer field of the record has its key, so the search always ends
// on one.
bool CountsAsChecked(const ConversionSettings& settings, int32_t ConversionSettings::*field) {
    const auto key = std::ranges::find(SettingsKeys(), field, &SettingsKey::integer);
    return UsableValue(*key, settings.*field) == 1;
}

ConversionSettings DefaultSettings() {
    ConversionSettings settings;
    for (const SettingsKey& key : SettingsKeys())
        if (key.integer) settings.*key.integer = key.defaultValue;
    return settings;
}
