// SPDX-License-Identifier: AGPL-3.0-or-later
#include "printer/fed_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

extern char** environ;

namespace {

class SpawnSetup {
public:
    SpawnSetup(int inputFd, int errorOutput) {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_adddup2(&m_actions, inputFd, STDIN_FILENO);
        if (errorOutput >= 0)
            posix_spawn_file_actions_adddup2(&m_actions, errorOutput, STDERR_FILENO);
        posix_spawnattr_init(&m_attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&m_attributes, &defaults);
        posix_spawnattr_setpgroup(&m_attributes, 0);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

}  // namespace

std::optional<FedChild> FedChild::Start(const std::vector<std::string>& argv, int errorOutput) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    UniqueFd readEnd(fds[0]);
    UniqueFd writeEnd(fds[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    SpawnSetup setup(readEnd.Get(), errorOutput);
    pid_t pid = 0;
    if (::posix_spawn(&pid, args[0], &setup.m_actions, &setup.m_attributes, args.data(), environ) !=
        0)
        return std::nullopt;
    return FedChild(pid, std::move(writeEnd));
}

FedChild::FedChild(FedChild&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_input(std::move(other.m_input)) {}

FedChild::~FedChild() {
    if (m_pid > 0) End();
}

// The signal goes first: a program that saw its input end before the signal
// could take a cut-short job for a whole one.
void FedChild::Terminate() {
    if (m_pid > 0) ::kill(-m_pid, SIGTERM);
    m_input.Close();
}

int FedChild::Wait(bool (*endRequested)()) {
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
