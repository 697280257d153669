// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/backend/crash_guard.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "printer/backend/backend_result.h"

namespace {

// Runs the delivery in a forked child and turns the way it ends into one exit status. The parent's
// SIGTERM handler shares these two variables with the waiting code: one tells it whom to signal,
// the other lets EndOfChild tell a cancelled job from a crash.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_terminated = 0;

void PassTermination(int) {
    g_terminated = 1;
    if (g_child > 0) ::kill(g_child, SIGTERM);
}

BackendResult EndOfChild(int status) {
    const int signal = WTERMSIG(status);
    // Ended as asked: the job was cancelled before the child could say so.
    if (g_terminated != 0 && signal == SIGTERM) return CutShort();
    return Failure("Scrivanto's backend ended on signal " + std::to_string(signal) + " (" +
                   ::strsignal(signal) + "); the job is not tried again.");
}

}  // namespace

int DeliverGuarded(const std::function<int()>& deliver, bool throughClass) {
    // Held back until the child's number is known, so none is lost.
    sigset_t terminate, previous;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &terminate, &previous);
    const pid_t child = ::fork();
    if (child == 0) {
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        // The child returns through the caller as well, so whatever follows the call runs in both
        // processes.
        return deliver();
    }
    if (child < 0) {
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        return ReportToScheduler(
            Failure("Cannot start the delivery: " + std::string(std::strerror(errno)) + "."),
            throughClass);
    }
    // Set before the handler is installed and SIGTERM unblocked: a signal held back since before
    // the fork is delivered at that point and must find the child's number.
    g_child = child;
    struct sigaction action {};
    action.sa_handler = PassTermination;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    int status = 0;
    // Without SA_RESTART a SIGTERM breaks off the wait with EINTR; the child may still be
    // finishing, so the wait goes on.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return ReportToScheduler(Failure("The delivery was lost."), throughClass);
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return ReportToScheduler(EndOfChild(status), throughClass);
}
