// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "settings/conversion_settings.h"
#include "settings/permissions.h"

// What the PDF Security dialog shows: its eleven boxes, four edits and the
// encryption list.
struct SecurityForm {
    bool openPasswordRequired = false;
    bool ownerPasswordRequired = false;
    // The eight permission boxes, in the order of kPermissions.
    std::array<bool, kPermissionCount> permissions{};
    bool always = false;
    std::string openPassword;
    std::string openPasswordRepeat;
    std::string ownerPassword;
    std::string ownerPasswordRepeat;
    int encryptionMethod = 0;  // the entry of kEncryptionMethods
};

// Which controls the two password boxes govern are enabled.
struct SecurityEnabling {
    bool openPasswordEdits = false;
    bool ownerControls = false;  // owner edits and the eight permission boxes
};

// The form as the dialog opens; a field other than 0 shows checked.
SecurityForm SecurityFormFromSettings(const ConversionSettings& settings);
SecurityEnabling SecurityEnablingOf(const ConversionSettings& settings);

// The boxes that act at once when clicked.
void StoreOpenPasswordRequired(ConversionSettings& settings, bool checked);
void StoreOwnerPasswordRequired(ConversionSettings& settings, bool checked);
void StorePermissionsAlways(ConversionSettings& settings, bool checked);
// Picking an encryption method stores it at once, as the main dialog's lists do.
void StoreEncryptionMethod(ConversionSettings& settings, int selection);

// Leaving a repeat field: the warning to show, if the two texts differ.
std::optional<std::string> OpenRepeatWarning(const SecurityForm& form);
std::optional<std::string> OwnerRepeatWarning(const SecurityForm& form);

// OK: a password box ticked while the main dialog's level is PDF/A is
// refused first, storing nothing (kArchiveForbidsPasswords). Otherwise stores the boxes, then
// checks the open and the owner password in that order, last against what every reader opens
// with the chosen method (PasswordRefusal). Returns the first error to show (the dialog
// then stays open with the failing flag at 0), or nothing when the dialog may close.
std::optional<std::string> ApplySecurityOk(ConversionSettings& settings, const SecurityForm& form);

// Cancel: a password flag without a stored password falls back to 0.
void ApplySecurityCancel(ConversionSettings& settings);
