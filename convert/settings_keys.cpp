// SPDX-License-Identifier: AGPL-3.0-or-later
#include "convert/settings_keys.h"

#include "convert/permissions.h"

namespace {

using S = ConversionSettings;

// The initializer follows the field order of SettingsKey, so reordering that struct breaks it. The
// text pointer stays null and the range always starts at 0.
SettingsKey Integer(const char* name, int32_t S::*field, int32_t defaultValue, int32_t highest,
                    SettingsGroup group = SettingsGroup::Always) {
    return {name, SettingKind::Integer, group, field, nullptr, defaultValue, 0, highest};
}

// The null integer pointer marks the key as having no numeric default, which DefaultSettings
// relies on.
SettingsKey Text(const char* name, std::string S::*field, SettingsGroup group) {
    return {name, SettingKind::Text, group, nullptr, field};
}

// The group is fixed, so a password travels to or from the file only while PermissionsAlways is 1.
SettingsKey Secret(const char* name, std::string S::*field) {
    return {name, SettingKind::Secret, SettingsGroup::Permissions, nullptr, field};
}

std::vector<SettingsKey> BuildKeys() {
    constexpr auto kProperties = SettingsGroup::Properties;
    constexpr auto kSecurity = SettingsGroup::Permissions;
    std::vector<SettingsKey> keys = {
        Integer("OutputParam", &S::OutputParam, 0, 4),
        Integer("SaveAs", &S::SaveAs, 0, 1),
        Integer("AfterFinished", &S::AfterFinished, 0, 2),
        Text("SpecificFolderPath", &S::SpecificFolderPath, SettingsGroup::Always),
        Text("PDFTitle", &S::PDFTitle, kProperties),
        Text("PDFAuthor", &S::PDFAuthor, kProperties),
        Text("PDFSubject", &S::PDFSubject, kProperties),
        Text("PDFKeywords", &S::PDFKeywords, kProperties),
        Integer("PropertiesAlways", &S::PropertiesAlways, 0, 1),
        Integer("UserPasswordUser", &S::UserPasswordUser, 0, 1, kSecurity),
        Integer("UserPasswordOwner", &S::UserPasswordOwner, 0, 1, kSecurity),
        Secret("UserPassword", &S::UserPassword),
        Secret("OwnerPassword", &S::OwnerPassword),
    };
    // Permission keys come from the shared table, so a new row there gets its setting here as
    // well, limited to 0 or 1.
    for (const Permission& permission : kPermissions)
        keys.push_back(
            Integer(permission.key, permission.field, permission.defaultValue, 1, kSecurity));
    // This switch stays in the Always group, since it has to be known before the keys that depend
    // on it can be read.
    keys.push_back(Integer("PermissionsAlways", &S::PermissionsAlways, 0, 1));
    keys.push_back(Integer("PDFCompatibility", &S::PDFCompatibility, 1, 2));
    keys.push_back(Text("LastFolder", &S::LastFolder, SettingsGroup::Always));
    return keys;
}

}  // namespace

const std::vector<SettingsKey>& SettingsKeys() {
    // Built on the first call and kept until the program ends, so references to the list and its
    // keys stay valid.
    static const std::vector<SettingsKey> keys = BuildKeys();
    return keys;
}

int32_t ValidOrDefault(const SettingsKey& key, int32_t value) {
    // Both bounds are inclusive. PDFCompatibility runs from 0 to 2 with default 1, so 2 is kept
    // while 3 or -1 gives 1.
    return value >= key.lowest && value <= key.highest ? value : key.defaultValue;
}

ConversionSettings DefaultSettings() {
    ConversionSettings settings;
    // Text and secret keys have a null integer pointer and must be skipped, as writing through it
    // is undefined; their strings are already empty from construction.
    for (const SettingsKey& key : SettingsKeys())
        if (key.integer) settings.*key.integer = key.defaultValue;
    return settings;
}
