// SPDX-License-Identifier: AGPL-3.0-or-later
// The port monitor's shared part that includes the installer and Windows.
#pragma once

#include <windows.h>
#include "installer/install_steps.h"
