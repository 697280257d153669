// SPDX-License-Identifier: AGPL-3.0-or-later
// The port monitor starts the program and waits for it; it hands over no
// end-mark pipe, so a run given one is refused.
#include "platform/job_starter.h"

std::unique_ptr<ByteSource> OpenEndMark(int) {
    return nullptr;
}

bool EndWithStarter() {
    return false;
}

bool StarterEndsStalledPrograms() {
    return true;
}
