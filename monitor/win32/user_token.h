// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <windows.h>

#include "platform/win32/unique_handles.h"

namespace tavrolmon {

// The primary token of the user who printed, for starting the job's program
// in that user's session; empty when the monitor already runs as that user
// (a spooler that calls monitors inside the printing program, as Wine's does).
// Inside the spooler service the thread impersonates the printing user while
// it calls the monitor; failing that, the user of the console session.
UniqueKernelHandle PrintingUserToken();

}  // namespace tavrolmon
