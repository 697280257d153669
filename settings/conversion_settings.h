// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

// Every option of the program, one field per key of "General Settings" in
// Settings.ini; settings_keys names each field's key and says what a stored
// value counts as. Lists store their selected index (`preset`: the Output
// Optimization), on/off options 1 or 0. All zero and empty until
// LoadSettings fills it.
struct ConversionSettings {
    int32_t preset = 0;
    int32_t saveAs = 0;
    int32_t afterFinished = 0;
    std::string specificFolder;
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
    int32_t keepProperties = 0;
    std::string openPassword;
    std::string ownerPassword;
    int32_t useOpenPassword = 0;
    int32_t useOwnerPassword = 0;
    int32_t disallowPrint = 0;
    int32_t allowLowResolutionPrint = 0;
    int32_t disallowModify = 0;
    int32_t disallowCopy = 0;
    int32_t disallowComments = 0;
    int32_t allowFormFilling = 0;
    int32_t allowScreenReaders = 0;
    int32_t allowAssembly = 0;
    int32_t keepPermissions = 0;
    int32_t compatibility = 0;
    int32_t encryptionMethod = 0;
    // Whether a long job's pages may be converted by several Ghostscript
    // instances at once.
    int32_t parallelConversion = 1;
    // The folder the last PDF was saved to; the save dialog starts there.
    std::string lastFolder;

    bool operator==(const ConversionSettings&) const = default;
};
