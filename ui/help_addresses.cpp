// SPDX-License-Identifier: AGPL-3.0-or-later
#include "ui/help_addresses.h"

// The vendor's host and mailbox come from the build (SCRIVANTO_VENDOR_HOST,
// SCRIVANTO_SUPPORT_MAILBOX), so a packager changes them in one place.
std::optional<std::string> HelpAddress(int command) {
    const std::string site = std::string("http://") + SCRIVANTO_VENDOR_HOST;
    switch (command) {
        case kCmdOnlineHelp:
            return site + "/help-scrivanto.html?from=Scrivanto";
        case kCmdEmailSupport:
            return std::string("mailto:") + SCRIVANTO_SUPPORT_MAILBOX;
        case kCmdCheckForUpdate:
            return site + "/scrivanto.html?from=Scrivanto";
        default:
            return std::nullopt;
    }
}
