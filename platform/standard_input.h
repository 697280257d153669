// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "platform/byte_source.h"

// The process's standard input, read in binary: no byte is translated and
// none ends the job early.
ByteSource& StandardInputSource();

// True when standard input can carry a print job: it is open, not a
// terminal and not the null device.
bool StandardInputHoldsJob();
