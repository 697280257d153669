// SPDX-License-Identifier: AGPL-3.0-or-later
// A platform interface that includes the core: the include check must refuse it.
#pragma once

#include "convert/conversion_settings.h"
