// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/byte_source.h"

// The ties to the process that started this one for a print job (the
// printer's backend or agent), which must not outlive its starter's
// knowledge of how the job went.

// The read end of the starter's end-mark pipe, taken over by this process
// (no program it starts inherits it). Nothing when `fd` is not open, or
// where the system hands jobs over without such a pipe.
std::unique_ptr<ByteSource> OpenEndMark(int fd);

// From now on the end of the starter cancels this run by a signal. False
// when the starter has already gone, so the run must end as cancelled now.
bool EndWithStarter();

// True when the job comes from a starter that ends a program which takes
// nothing of it for a while (the Windows port monitor, through a pipe, after
// the port's "Delay"): the run must then keep taking the job while the user
// answers the dialogs. The Linux backend and agent wait as long as the
// program does, and a job in a file waits for ever.
bool StarterEndsStalledPrograms();
