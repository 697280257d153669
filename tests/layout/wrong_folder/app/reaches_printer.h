// SPDX-License-Identifier: AGPL-3.0-or-later
// The core that includes a program built on it.
#pragma once

#include "printer/job_stream.h"
