// SPDX-License-Identifier: AGPL-3.0-or-later
// The port monitor starts the program and waits for it; it hands over no
// end-mark pipe, so a run given one is refused.
#include "platform/job_starter.h"

#include <windows.h>

std::unique_ptr<ByteSource> OpenEndMark(int) {
    return nullptr;
}

bool EndWithStarter() {
    return false;
}

bool StarterEndsStalledPrograms() {
    return GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_PIPE;
}
