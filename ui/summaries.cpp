// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/summaries.h"

#include <array>

#include "ui/trim_white_space.h"

namespace {

bool AnyIsOne(std::initializer_list<int32_t> flags) {
    for (const int32_t flag : flags) {
        if (flag == 1) {
            return true;
        }
    }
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
        if (AnyIsOne({settings.PermissionsPrint, settings.PermissionsCopy, settings.PermissionsEdit,
                      settings.PermissionsEditNotes})) {
            summary += "Disallow User Set; ";
        }
        if (AnyIsOne({settings.PermissionsHighPrint, settings.PermissionsFillAndSign,
                      settings.PermissionsAccessible, settings.PermissionsDocAssembly})) {
            summary += "Allow User Set; ";
        }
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
