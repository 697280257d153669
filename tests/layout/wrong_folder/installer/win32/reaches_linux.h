// SPDX-License-Identifier: AGPL-3.0-or-later
// Windows code that includes Linux code.
#pragma once

#include "platform/posix/unique_fd.h"
