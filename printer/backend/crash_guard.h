// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <functional>

// CUPS takes a backend that died of a signal for one that failed, and hands
// its job to the class's next queue, which would convert it once more. So
// `deliver` runs in a child process, and this one, still root so that the
// job's user cannot end it, only waits: the child's exit status passes on
// as it is, and a child killed by a signal ends the job with that said,
// never to be tried again. A SIGTERM from the scheduler (a cancelled job)
// reaches the child. Returns the exit status for CUPS.
int DeliverGuarded(const std::function<int()>& deliver, bool throughClass);
