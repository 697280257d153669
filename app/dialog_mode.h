// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>

#include "settings/security_variant.h"

// What the options dialog is for: converting the job that waits on standard
// input, or only editing the settings.
enum class DialogMode { Job, SettingsOnly };

// A job waits on standard input exactly when the platform says it is usable.
inline DialogMode DecideMode(bool standardInputHoldsJob) {
    return standardInputHoldsJob ? DialogMode::Job : DialogMode::SettingsOnly;
}

// Converts the waiting job with the given variant (job mode only).
using JobConversion = std::function<void(SecurityVariant)>;
