// SPDX-License-Identifier: AGPL-3.0-or-later
// A text helper that knows the settings.
#pragma once

#include "settings/conversion_settings.h"
