// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/fed_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/posix/subprocess.h"

extern char** environ;

namespace {

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

std::optional<Pipe> NewPipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    return Pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Between fork and exec only async-signal-safe calls. The descriptors are
// first moved above the standard ones, so that placing one cannot close
// the other.
// The descriptors the program gets: its input, the end mark and, when one
// is given (not negative), its error output.
struct ProgramDescriptors {
    int input;
    int endMark;
    int errorOutput;
};

[[noreturn]] void BecomeProgram(char* const* args, ProgramDescriptors fds, int failure,
                                pid_t starter) {
    ::setpgid(0, 0);
    // The defaults first, so the starter's handler cannot swallow the
    // signal below.
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (const int signal : {SIGPIPE, SIGTERM}) ::sigaction(signal, &defaults, nullptr);
    // posix_spawn cannot ask for this, hence the fork: a dialog must not
    // outlive the agent that would report its answer.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != starter) ::_exit(127);
    const int movedInput = ::fcntl(fds.input, F_DUPFD_CLOEXEC, 10);
    const int movedMark = ::fcntl(fds.endMark, F_DUPFD_CLOEXEC, 10);
    const bool errorPlaced = fds.errorOutput < 0 || ::dup2(fds.errorOutput, STDERR_FILENO) >= 0;
    if (movedInput >= 0 && movedMark >= 0 && errorPlaced && ::dup2(movedInput, STDIN_FILENO) >= 0 &&
        ::dup2(movedMark, FedChild::kEndMarkFd) >= 0)
        ::execve(args[0], args, environ);
    const int error = errno;
    (void)::write(failure, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

std::optional<FedChild> FedChild::Start(const std::vector<std::string>& argv, int errorOutput) {
    auto input = NewPipe();
    auto endMark = NewPipe();
    auto failure = NewPipe();
    if (!input || !endMark || !failure) return std::nullopt;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t starter = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0)
        BecomeProgram(args.data(), {input->read.Get(), endMark->read.Get(), errorOutput},
                      failure->write.Get(), starter);
    failure->write.Close();
    int error = 0;
    ssize_t got;
    while ((got = ::read(failure->read.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    return FedChild(pid, std::move(input->write), std::move(endMark->write));
}

FedChild::FedChild(FedChild&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)),
      m_input(std::move(other.m_input)),
      m_endMark(std::move(other.m_endMark)) {}

FedChild::~FedChild() {
    if (m_pid > 0) End();
}

// The signal goes first: a program that saw its input end before the signal
// could take a cut-short job for a whole one.
void FedChild::Terminate() {
    if (m_pid > 0) ::kill(-m_pid, SIGTERM);
    m_endMark.Close();
    m_input.Close();
}

int FedChild::Wait(bool (*endRequested)()) {
    if (m_endMark.IsValid()) {
        // A program that has ended already does not read it; that is no error.
        (void)::write(m_endMark.Get(), "\n", 1);
        m_endMark.Close();
    }
    m_input.Close();
    if (m_pid <= 0) return 255;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0) {
        if (errno != EINTR) {
            m_pid = -1;
            return 255;
        }
        if (endRequested != nullptr && endRequested()) return End();
    }
    return Reaped(status);
}

// Long enough for the program to remove what it had begun; a program that
// hangs instead is not waited for.
int FedChild::End() {
    Terminate();
    if (m_pid <= 0) return 255;
    constexpr auto kGrace = std::chrono::seconds(5);
    const auto killAt = std::chrono::steady_clock::now() + kGrace;
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(m_pid, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < killAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (ended == 0) {
        // Only while the program is unreaped does its group id still name it.
        ::kill(-m_pid, SIGKILL);
        while ((ended = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
        }
    }
    if (ended < 0) {
        m_pid = -1;
        return 255;
    }
    return Reaped(status);
}

int FedChild::Reaped(int status) {
    m_pid = -1;
    return ExitCodeOf(status);
}
