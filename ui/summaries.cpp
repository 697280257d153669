// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/summaries.h"

#include <iterator>

#include "settings/permissions.h"
#include "settings/setting_lists.h"
#include "settings/settings_keys.h"
#include "ui/trim_white_space.h"

namespace {

// Builds short texts from the settings: the information fields that are filled, the protections
// that are on, and the description of an optimization entry. Both summaries join pieces in a fixed
// order and trim the white space at the ends, so the last semicolon stays. A ticked permission is
// judged by CountsAsChecked, the same test the password flags get.
bool AnyTicked(const ConversionSettings& settings, PermissionGroup group) {
    for (const Permission& permission : kPermissions)
        if (permission.group == group && CountsAsChecked(settings, permission.field)) return true;
    return false;
}

}  // namespace

std::string BuildPropertiesSummary(const ConversionSettings& settings) {
    std::string summary;
    if (!settings.title.empty()) summary += "Title; ";
    if (!settings.author.empty()) summary += "Author; ";
    if (!settings.subject.empty()) summary += "Subject; ";
    if (!settings.keywords.empty()) summary += "Keywords; ";
    // With title and author set, "Title; Author; " becomes "Title; Author;".
    return TrimWhiteSpace(summary);
}

std::string BuildSecuritySummary(const ConversionSettings& settings) {
    std::string summary;
    if (CountsAsChecked(settings, &ConversionSettings::useOpenPassword)) {
        summary += "Open Password; ";
    }
    if (CountsAsChecked(settings, &ConversionSettings::useOwnerPassword)) {
        summary += "Owner Password; ";
        // A group is named once however many of its permissions are ticked, and not at all when
        // none is.
        for (const PermissionGroup group : {PermissionGroup::Disallow, PermissionGroup::Enhanced})
            if (AnyTicked(settings, group)) summary += PermissionGroupSummary(group);
    }
    return TrimWhiteSpace(summary);
}

std::string OptimizationDescription(int index) {
    static constexpr const char* kDescriptions[] = {
        "Larger than Screen, be useful across a wide variety of uses.",
        "Smallest file, low-resolution output.",
        "Medium file, medium-resolution output.",
        "Large file, images retain high quality for printing.",
        "Largest file, preserves source image quality if possible.",
    };
    // Adding an entry to the list without its description stops the build, so the two cannot drift
    // apart in length.
    static_assert(std::size(kDescriptions) == kOutputOptimizations.size(),
                  "one description for each Output Optimization entry");
    // ListIndex turns the index into a valid one before the array is read.
    return kDescriptions[ListIndex(std::size(kDescriptions), index)];
}
