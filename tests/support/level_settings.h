// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <cstdint>

#include "settings/conversion_settings.h"

// Settings with a PDF Compatibility index, the open password "José" ticked
// or not, and an encryption method index: what the level rules look at.
inline ConversionSettings LevelSettings(int32_t level, int32_t openBox, int32_t method) {
    ConversionSettings settings;
    settings.compatibility = level;
    settings.useOpenPassword = openBox;
    settings.openPassword = "José";
    settings.encryptionMethod = method;
    return settings;
}
