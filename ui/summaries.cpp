// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/summaries.h"

#include <array>

#include "convert/permissions.h"
#include "ui/trim_white_space.h"

namespace {

bool AnyTicked(const ConversionSettings& settings, PermissionGroup group) {
    for (const Permission& permission : kPermissions)
        if (permission.group == group && settings.*permission.field == 1) return true;
    return false;
}

}  // namespace

std::string BuildPropertiesSummary(const ConversionSettings& settings) {
    std::string summary;
    if (!settings.PDFTitle.empty()) summary += "Title; ";
    if (!settings.PDFAuthor.empty()) summary += "Author; ";
    if (!settings.PDFSubject.empty()) summary += "Subject; ";
    if (!settings.PDFKeywords.empty()) summary += "Keywords; ";
    return TrimWhiteSpace(summary);
}

std::string BuildSecuritySummary(const ConversionSettings& settings) {
    std::string summary;
    if (settings.UserPasswordUser == 1) {
        summary += "Open Password; ";
    }
    if (settings.UserPasswordOwner == 1) {
        summary += "Owner Password; ";
        for (const PermissionGroup group : {PermissionGroup::Disallow, PermissionGroup::Enhanced})
            if (AnyTicked(settings, group)) summary += PermissionGroupSummary(group);
    }
    return TrimWhiteSpace(summary);
}

std::string OptimizationDescription(int index) {
    static constexpr std::array<const char*, 5> kDescriptions = {
        "Larger than Screen, be useful across a wide variety of uses.",
        "Smallest file, low-resolution output.",
        "Medium file, medium-resolution output.",
        "Large file, images retain high quality for printing.",
        "Largest file, preserves source image quality if possible.",
    };
    if (index < 0 || index >= static_cast<int>(kDescriptions.size())) {
        index = 0;
    }
    return kDescriptions[static_cast<std::size_t>(index)];
}
