// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/time_limit.h"

#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_reached = 0;

void NoteAlarm(int) {
    g_reached = 1;
    ::alarm(1);
}

}  // namespace

void StartTimeLimit(unsigned seconds) {
    struct sigaction action {};
    action.sa_handler = NoteAlarm;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked write or wait must return and see the flag.
    action.sa_flags = 0;
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(seconds);
}

bool TimeLimitReached() {
    return g_reached != 0;
}
