// SPDX-License-Identifier: AGPL-3.0-or-later
// Windows tells a console program of a cancel (Ctrl+C, Ctrl+Break, the
// console closing, log-off, shut-down) by calling a handler on a thread of
// its own, so the handler can clean up with ordinary calls even while
// Ghostscript runs a job that never ends.
#include "platform/cancel_cleanup.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "platform/cancel_registry.h"

namespace {

std::atomic<int> g_exitCode{1};

BOOL WINAPI OnConsoleControl(DWORD /*event*/) {
    RemoveRegisteredPathsAndExit(g_exitCode.load());
}

}  // namespace

void RemoveRegisteredPathsOnCancel(int exitCode) {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    g_exitCode.store(exitCode);
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

void CancelRunNow() {
    // As after a crash: Ghostscript's open C streams keep its files from
    // being deleted.
    _fcloseall();
    RemoveRegisteredPathsAndExit(g_exitCode.load());
}
