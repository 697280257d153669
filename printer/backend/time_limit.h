// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

// The printer's time limit on one conversion. When it is reached an alarm
// interrupts whatever the backend is blocked in (a write to the program,
// the wait for it), and keeps doing so every second, so a wait entered just
// after the first alarm is interrupted too.
void StartTimeLimit(unsigned seconds);
bool TimeLimitReached();
