// SPDX-License-Identifier: AGPL-3.0-or-later
// A signal handler can do almost nothing safely, and a job looping inside
// Ghostscript never returns to code that could check a flag. So the handler
// only writes the signal to a pipe; a watcher thread, blocked on that pipe,
// removes the registered paths with ordinary calls and ends the process.
#include "platform/cancel_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/cancel_registry.h"

namespace {

constexpr int kCancellingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

int g_signalPipe[2] = {-1, -1};
std::atomic<int> g_exitCode{1};

void OnCancellingSignal(int signal) {
    const char byte = static_cast<char>(signal);
    // Nothing to do if the pipe is full: a cancel is already under way.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

void RemoveRegisteredPathsOnCancel(int exitCode) {
    static std::once_flag once;
    std::call_once(once, [exitCode] {
        g_exitCode.store(exitCode);
        // The handler must never block, even when signals pile up.
        if (::pipe2(g_signalPipe, O_CLOEXEC) != 0 ||
            ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK) != 0)
            return;
        std::thread([exitCode] {
            char signal = 0;
            while (::read(g_signalPipe[0], &signal, 1) != 1) {
            }
            CancelRunNow();
        }).detach();
        struct sigaction action {};
        action.sa_handler = OnCancellingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kCancellingSignals) ::sigaction(signal, &action, nullptr);
    });
}

void CancelRunNow() {
    RemoveRegisteredPathsAndExit(g_exitCode.load());
}
